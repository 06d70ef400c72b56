#!/usr/bin/env bash
# Cross-builds for Windows (scripts/build-windows.sh) and runs each test suite under wine in
# one process, without a display, in a wine prefix of the build folder's own (made on the
# first run). Arguments go to every test program, for example --gtest_filter='KernelChecksum.*'.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_WIN_BUILD_DIR:-$top/build-win64}
suites=(tests/engine/engine_tests.exe tests/system/system_tests.exe tests/toolkit/toolkit_tests.exe
        tests/host/host_tests.exe tests/tools/render/render_tests.exe)
SORREL_TARGETS="engine_tests system_tests toolkit_tests host_tests render_tests sorrel-render" \
  "$top/scripts/build-windows.sh"
export WINEPREFIX=$build/wine
[ -f "$WINEPREFIX/system.reg" ] || echo "Making the wine prefix $WINEPREFIX (first run only)"
for suite in "${suites[@]}"; do
  "$top/scripts/wine-run.sh" "$build/$suite" "$@"
done
