#!/usr/bin/env bash
# Cross-builds for Windows (scripts/build-windows.sh) and tests the build under wine, in a
# prefix of the build folder's own (made on the first run): each test suite in one process
# without a display, the editor tests on a private Xvfb (one driven with xdotool), and
# Sorrel.dll's exports, imports and report. With SORREL_LINUX_BUILD_DIR naming a Linux build of the same tree, the demo
# render and the editor's pixels are compared with it too. Arguments go to every suite, for
# example --gtest_filter='KernelChecksum.*'.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_WIN_BUILD_DIR:-$top/build-win64}
suites=(tests/engine/engine_tests.exe tests/plugin/plugin_tests.exe tests/editor/editor_tests.exe
        tests/system/system_tests.exe tests/toolkit/toolkit_tests.exe tests/host/host_tests.exe
        tests/tools/render/render_tests.exe)
SORREL_EXTRA_PACKAGES="imagemagick xdotool ${SORREL_EXTRA_PACKAGES:-}" "$top/scripts/build-windows.sh"
export WINEPREFIX=$build/wine
[ -f "$WINEPREFIX/system.reg" ] || echo "Making the wine prefix $WINEPREFIX (first run only)"
for suite in "${suites[@]}"; do
  "$top/scripts/wine-run.sh" "$build/$suite" "$@"
done
# The engine and the plug-in once more with every engine on the baseline kernels.
for suite in tests/engine/engine_tests.exe tests/plugin/plugin_tests.exe; do
  SORREL_KERNELS=baseline "$top/scripts/wine-run.sh" "$build/$suite" "$@"
done
"$top/tests/windows/xvfb-wine.sh" "$build/tests/windows/windows_editor_tests.exe" "$@"
"$top/tests/windows/editor_input.sh" "$build"
mapfile -t objects <"$build/avx2-objects.txt"
"$top/tests/windows/aligned_stack_test.sh" x86_64-w64-mingw32-objdump "${objects[@]}"
"$top/tests/windows/module_checks.sh" "$build"
if [[ -n ${SORREL_LINUX_BUILD_DIR:-} ]]; then
  "$top/tests/windows/compare_with_linux.sh" "$SORREL_LINUX_BUILD_DIR" "$build"
fi
