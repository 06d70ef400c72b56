#!/usr/bin/env bash
# Takes the editor's screenshots in docs/images: every view, the program list, the about box,
# a popup menu and a tool tip, at each zoom. Runs the built Sorrel.so in sorrel-inspect's
# window on a private Xvfb, drives it with xdotool and reads the screen with ImageMagick.
#     scripts/make-screenshots.sh       (after scripts/build.sh; SORREL_SCALES="1 2" picks zooms)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_BUILD_DIR:-$top/build}
out=${SORREL_SCREENSHOTS:-$top/docs/images}
SORREL_EXTRA_PACKAGES="xvfb xdotool imagemagick ${SORREL_EXTRA_PACKAGES:-}" "$top/scripts/install-deps.sh"
inspect=$build/host/sorrel-inspect
plugin=$build/plugin/Sorrel.so
[[ -x $inspect && -f $plugin ]] || { echo "build Sorrel and sorrel-inspect first (scripts/build.sh)" >&2; exit 1; }

display=:$((150 + $$ % 300))
Xvfb "$display" -noreset -screen 0 1920x1200x24 -nolisten tcp &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Logical editor coordinates of what the shots press: the footer's buttons, a knob, the logo
# that opens the context menu.
declare -A at=([edit]="554 429" [global]="615 429" [list]="676 429" [knob]="284 122" [logo]="618 200")

scaled() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# The smallest box around every window on the screen: the editor and an open menu.
shown_box() {
  xwininfo -root -children | awk '/^ +0x/ && $0 !~ /1x1\+/ {
      split($(NF-1), g, /[x+]/); r = g[3] + g[1]; b = g[4] + g[2];
      if (r > right) right = r; if (b > bottom) bottom = b }
    END { printf "%dx%d+0+0", right, bottom }'
}

# shot NAME SCALE ACTION...: opens the editor at SCALE, runs the actions, writes NAME.
shot() {
  local name=$1 scale=$2
  shift 2
  local data
  data=$(mktemp -d)
  # A fresh install each time, as a player has it (the factory bank, the installer's name),
  # so that no remembered zoom or knob mode leaks in.
  HOME=$data XDG_DATA_HOME=$data/share "$top/scripts/install.sh" --module "$plugin" >/dev/null
  HOME=$data XDG_DATA_HOME=$data/share XDG_CONFIG_HOME=$data/config SORREL_SCALE=$scale \
    "$inspect" --editor --hold 6000 --screenshot "$data/window.png" "$data/.vst/Sorrel.so" >/dev/null &
  local inspector=$!
  sleep 2.5
  local action verb target x y
  for action in "$@"; do
    read -r verb target <<<"$action"
    if [[ $verb == last-item ]]; then
      # The last item of the open menu (About), ten device pixels per scale above its bottom.
      read -r x y <<<"$(xwininfo -root -children | awk '/has no name/ && $0 !~ /1x1\+/ {
          split($(NF-1), g, /[x+]/); print g[3] + 40, g[4] + g[2] }' | tail -1)"
      y=$((y - $(scaled 10 "$scale")))
      xdotool mousemove "$x" "$y" sleep 0.3 mousemove $((x + 4)) "$y" sleep 0.3 click 1
    else
      read -r x y <<<"${at[$target]}"
      xdotool mousemove "$(scaled "$x" "$scale")" "$(scaled "$y" "$scale")"
      [[ $verb == click ]] && xdotool click 1
    fi
    sleep 1.2
  done
  local suffix
  suffix=$([[ $scale == 1 ]] && echo "" || echo "@${scale}x")
  import -window root -crop "$(shown_box)" +repage "$out/editor-$name$suffix.png"
  wait "$inspector" || true
  rm -rf "$data"
}

for scale in ${SORREL_SCALES:-1 1.5 2}; do
  shot main "$scale"
  shot edit "$scale" "click edit"
  shot global "$scale" "click global"
  shot program-list "$scale" "click list"
  shot menu "$scale" "click logo"
  shot about "$scale" "click logo" "last-item menu"
  shot tip "$scale" "hover knob"
done
echo "Screenshots in $out"
