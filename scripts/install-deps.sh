#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev zlib1g-dev libpng-dev libx11-dev libxext-dev libxtst-dev xvfb libsndfile1-dev amsynth libbenchmark-dev lv2-dev sordi lilv-utils)
# Callers add what only they need, for example the fuzzing compiler, or python3-matplotlib for
# the plot of bench/run_plugin_bench.py (run by hand, not by the tests).
read -r -a extra <<<"${SORREL_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
