#!/usr/bin/env bash
# Cross-builds for 64-bit Windows with mingw-w64 into build-win64/ (or $SORREL_WIN_BUILD_DIR):
# Sorrel.dll, sorrel-inspect.exe, sorrel-render.exe and the test suites, linked statically so
# that they need only the system's DLLs. Installs the cross compiler, googletest's source,
# zlib and stb for mingw-w64 and wine when missing (building the toolkit's tests runs a
# program under wine). Arguments go to the configure step; SORREL_TARGETS limits the build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_WIN_BUILD_DIR:-$top/build-win64}
SORREL_EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix googletest wine64 libz-mingw-w64-dev libstb-dev ${SORREL_EXTRA_PACKAGES:-}" \
  "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" \
  -DSORREL_WERROR="${SORREL_WERROR:-OFF}" "$@"
read -r -a targets <<<"${SORREL_TARGETS:-all}"
cmake --build "$build" --target "${targets[@]}"
