#!/usr/bin/env bash
# Runs a Windows program under wine on a private Xvfb for the editor tests:
# scripts/wine-run.sh with DISPLAY pointing at a server of our own, gone afterwards.
# SORREL_XVFB_DPI sets the prefix's dots per inch first (96 when unset).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
start_wine_display "${SORREL_XVFB_DPI:-96}"
"$here/../../scripts/wine-run.sh" "$@"
