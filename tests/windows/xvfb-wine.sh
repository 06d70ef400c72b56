#!/usr/bin/env bash
# Runs a Windows program under wine on a private Xvfb for the editor tests:
# scripts/wine-run.sh with DISPLAY pointing at a server of our own, gone afterwards.
# SORREL_XVFB_DPI sets the prefix's dots per inch first (96 when unset). The wine server
# of the prefix starts afresh on each side: it keeps the display and resolution it began with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
wineserver -k 2>/dev/null || true
start_xvfb
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
export SORREL_WINE_DISPLAY=1
"$here/set-wine-dpi.sh" "${SORREL_XVFB_DPI:-96}"
wineserver -k 2>/dev/null || true
"$here/../../scripts/wine-run.sh" "$@"
