#!/usr/bin/env bash
# Configures and builds Jx in ./build (incremental on a second run).
#   bash scripts/build.sh [-DOPTION=VALUE ...]   options are handed to CMake's configure step
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# ccache keys its entries by paths relative to the source tree, so another clone of the tree
# (CI's, a second work tree) reuses what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build/build.ninja ] || [ "$#" -gt 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build build -j "$(nproc)"
