#!/usr/bin/env bash
# Sorrel.dll's editor in the Windows host under wine on a private Xvfb, driven with real
# pointer and key events as a user drives it: a drag down on the Volume knob (at its top in
# Init Program) reaches the host as falling automation of parameter 0 between begin and end
# edit, and a right click on the knob opens its menu, which Escape closes again.
#     editor_input.sh WIN_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
windows=$(realpath "$1")
export WINEPREFIX=$windows/wine
work=$(mktemp -d)
source "$top/tests/windows/xvfb.bash"
start_wine_display 96
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$top/scripts/wine-run.sh" "$windows/host/sorrel-inspect.exe" --editor --calls --hold 5000 \
  --screenshot "$work/editor.png" "$windows/plugin/Sorrel.dll" >"$work/calls.txt" 2>&1 &
inspect=$!
for _ in $(seq 600); do
  grep -q '^editor at' "$work/calls.txt" && break
  sleep 0.05
done
read -r x y < <(tr -d '\r' <"$work/calls.txt" | sed -n 's/^editor at \(-\?[0-9]*\) \(-\?[0-9]*\)$/\1 \2/p')
[[ -n ${y:-} ]] || { echo "the editor did not open:" >&2; cat "$work/calls.txt" >&2; exit 1; }
sleep 0.5 # the first paint

# The Volume knob of the main panel is 18 pixels wide with its top left at (43, 111).
knob_x=$((x + 52)) knob_y=$((y + 120))
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
xdotool mousemove "$knob_x" "$knob_y" sleep 0.2 mousedown 1
for step in $(seq 10); do
  xdotool mousemove "$knob_x" $((knob_y + 4 * step)) sleep 0.05
done
xdotool mouseup 1 sleep 0.3
without_menu=$(visible_windows)
xdotool mousemove "$knob_x" "$knob_y" click 3 sleep 0.8
with_menu=$(visible_windows)
xdotool key Escape sleep 0.8
after_escape=$(visible_windows)
wait "$inspect" || { cat "$work/calls.txt" >&2; exit 1; }

tr -d '\r' <"$work/calls.txt" | awk -v without="$without_menu" -v with="$with_menu" -v after="$after_escape" '
  $1 == "automate" { if ($2 != 0) stray = stray " " $2; if (n++ == 0) first = $3; last = $3; if (!began || ended) outside = 1 }
  $1 == "begin" && $3 == 0 { began = 1 }
  $1 == "end" && $3 == 0 { ended = 1 }
  END {
    failed = 0
    if (stray != "") { print "automation of parameters other than Volume:" stray; failed = 1 }
    if (n < 2 || last >= first) { print "the drag gave no falling automation of Volume (" n " calls)"; failed = 1 }
    if (!began || !ended || outside) { print "the automation was not between begin and end edit"; failed = 1 }
    if (with != without + 1) { print "the right click opened no menu (" without " windows, then " with ")"; failed = 1 }
    if (after != without) { print "Escape left the menu open (" after " windows)"; failed = 1 }
    if (failed) exit 1
    printf "a drag on Volume automated parameter 0 from %s to %s in %d calls; a right click opened a menu and Escape closed it (%d, %d, %d visible windows)\n", first, last, n, without, with, after
  }' || { cat "$work/calls.txt" >&2; exit 1; }
