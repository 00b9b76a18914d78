#!/usr/bin/env bash
# Builds the game for release, without tests, and makes a .deb of it in build-release/:
#   bash tools/package.sh
#   sudo apt-get install ./build-release/fivecases_*.deb
# The .deb depends on the shared libraries the binary links and the font the game draws its text
# with, nothing needed only to build or test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --package

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFIVECASES_TESTS=OFF -DFIVECASES_BENCH=OFF
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd "$build" && cpack -G DEB)
ls "$build"/fivecases_*.deb
