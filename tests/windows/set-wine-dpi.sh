#!/usr/bin/env bash
# Sets the dots per inch that wine's displays report in $WINEPREFIX (LogPixels).
set -euo pipefail
dpi=$1
"$(dirname "$0")/../../scripts/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "$dpi" /f >/dev/null
