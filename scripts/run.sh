#!/bin/sh
# Installs the packages, builds the program (Release) and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
exec build/TarvikPixmoor "$@"
