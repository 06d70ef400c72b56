#!/usr/bin/env bash
# Runs a Windows program under wine without a display, in $WINEPREFIX (made on first use);
# with SORREL_WINE_DISPLAY=1 it keeps $DISPLAY (tests/windows/xvfb-wine.sh sets both).
# The wine server and its services start apart from our output and stay 10 s after the last
# program: a caller that reads the output to its end (ctest) then is not held until they quit,
# and programs run one after another skip wine's start.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the wine prefix to use}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
[[ ${SORREL_WINE_DISPLAY:-0} == 1 ]] || unset DISPLAY
wineserver -p10 </dev/null >/dev/null 2>&1 || true # fails when one already runs
wineboot </dev/null >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
exec wine "$@"
