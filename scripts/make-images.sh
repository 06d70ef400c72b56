#!/usr/bin/env bash
# Draws the editor's pictures again: installs cairo and the DejaVu fonts when missing, builds
# the generator (tools/images, -DSORREL_IMAGES=ON) and writes resources/images (every picture
# at scale 1, 1.5 and 2), docs/images (panel previews and the contact sheet) and the 1.5x and 2x previews
# into the build folder. The output is the same, byte for byte, on every run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SORREL_BUILD_DIR:-$top/build}
SORREL_EXTRA_PACKAGES="libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra ${SORREL_EXTRA_PACKAGES:-}" \
  "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DSORREL_IMAGES=ON
cmake --build "$build" --target sorrel-images
mkdir -p "$top/resources/images" "$top/docs/images" "$build/images-preview"
"$build/tools/images/sorrel-images" "$top/resources/images" "$top/docs/images" "$build/images-preview"
echo "Pictures in resources/images, previews in docs/images and $build/images-preview"
