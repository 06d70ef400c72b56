#!/usr/bin/env bash
# Runs a Windows program under wine on a private Xvfb for the editor tests:
# scripts/wine-run.sh with DISPLAY pointing at a server of our own, gone afterwards.
# SORREL_XVFB_DPI sets the prefix's dots per inch first (96 when unset).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=
for ((number = 100 + $$ % 400; number < 1000; number += 7)); do
  [[ -e /tmp/.X$number-lock ]] && continue
  Xvfb ":$number" -screen 0 1920x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do
    [[ -S /tmp/.X11-unix/X$number ]] && break
    sleep 0.05
  done
  [[ -S /tmp/.X11-unix/X$number ]] && break
  kill "$server" 2>/dev/null || true
  server=
done
[[ -n $server ]] || { echo "xvfb-wine: no Xvfb could start" >&2; exit 1; }
trap 'kill "$server" 2>/dev/null || true' EXIT
export DISPLAY=:$number SORREL_WINE_DISPLAY=1
"$here/set-wine-dpi.sh" "${SORREL_XVFB_DPI:-96}"
"$here/../../scripts/wine-run.sh" "$@"
