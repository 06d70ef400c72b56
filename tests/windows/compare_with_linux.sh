#!/usr/bin/env bash
# The Windows build against the Linux one on this machine: the demo song rendered through
# Sorrel.dll under wine has the Linux render's samples, and the editor in the Windows host
# shows the Linux editor's pixels at scale 1 and, with the prefix at 192 dots per inch, 2.
#     compare_with_linux.sh LINUX_BUILD_DIR WIN_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(realpath "$1") windows=$(realpath "$2")
export WINEPREFIX=$windows/wine
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render=(-q --format float --bank "$top/resources/banks/Sorrel.fxb" "$top/examples/demo.mid")
"$linux/tools/sorrel-render" "${render[@]}" -o "$work/linux.wav"
"$top/scripts/wine-run.sh" "$windows/tools/sorrel-render.exe" "${render[@]}" -o "$work/windows.wav"
linux_samples=$("$top/tests/windows/wav_data.py" "$work/linux.wav")
windows_samples=$("$top/tests/windows/wav_data.py" "$work/windows.wav")
if [[ $linux_samples != "$windows_samples" ]]; then
  echo "the demo renders differ: Linux $linux_samples, Windows $windows_samples" >&2
  exit 1
fi
echo "the demo song renders to the same samples on both systems ($linux_samples)"

# The Linux editor on a private Xvfb, with data folders of its own (no default bank).
source "$top/tests/windows/xvfb.bash"
linux_screenshot() (
  start_xvfb
  trap 'kill "$xvfb_pid"' EXIT
  SORREL_SCALE=$1 XDG_DATA_HOME="$work/user" XDG_DATA_DIRS="$work/none" HOME="$work" \
    "$linux/host/sorrel-inspect" --editor --screenshot "$work/linux-$1.png" "$linux/plugin/Sorrel.so" >/dev/null
)
for pair in 1:96 2:192; do
  scale=${pair%:*} dpi=${pair#*:}
  linux_screenshot "$scale"
  SORREL_XVFB_DPI=$dpi "$top/tests/windows/xvfb-wine.sh" "$windows/host/sorrel-inspect.exe" --editor \
    --screenshot "$work/windows-$scale.png" "$windows/plugin/Sorrel.dll" 2>/dev/null | tr -d '\r'
  differing=$(compare -metric AE "$work/linux-$scale.png" "$work/windows-$scale.png" null: 2>&1 || true)
  if [[ $differing != 0 ]]; then
    echo "the editor at scale $scale differs from Linux in $differing pixels" >&2
    exit 1
  fi
  echo "the editor at scale $scale ($dpi dpi) shows the Linux editor's pixels"
done
"$top/tests/windows/set-wine-dpi.sh" 96
