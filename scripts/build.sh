#!/usr/bin/env bash
# Configures and builds into build/ (or $SORREL_BUILD_DIR). Arguments go to the
# configure step; SORREL_TARGETS limits the build to the targets it names, and
# SORREL_WERROR=ON makes warnings errors.
#     SORREL_TARGETS="Sorrel sorrel-render" scripts/build.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DSORREL_WERROR="${SORREL_WERROR:-OFF}" "$@"
read -r -a targets <<<"${SORREL_TARGETS:-all}"
cmake --build "$build" --target "${targets[@]}"
