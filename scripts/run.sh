#!/bin/sh
# Installs the packages, builds what the program needs (the program, the image box library and
# the template programs; Release, no tests, no benchmarks) and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPIXMOOR_BUILD_TESTS=OFF -DPIXMOOR_BUILD_BENCH=OFF
cmake --build build
exec build/TarvikPixmoor "$@"
