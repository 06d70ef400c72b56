#!/usr/bin/env bash
# The main job: install what is missing, build the module and the renderer
# only, and render the demo song through Sorrel.so with the factory bank into
# build/demo.wav.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
SORREL_TARGETS="Sorrel sorrel-render" "$top/scripts/build.sh"
"$build/tools/sorrel-render" --bank "$top/resources/banks/Sorrel.fxb" "$top/examples/demo.mid" -o "$build/demo.wav"
echo "wrote $build/demo.wav"
