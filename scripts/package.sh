#!/bin/sh
# Builds the Debian package of the program (Release, installed below /usr) in build-deb/ and
# checks it with lintian when lintian is installed. Install it with
#   apt install ./build-deb/pixmoor_*.deb
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPIXMOOR_BUILD_TESTS=OFF -DPIXMOOR_BUILD_BENCH=OFF
cmake --build build-deb
(cd build-deb && cpack -G DEB)
if command -v lintian >/dev/null; then
  lintian build-deb/pixmoor_*.deb
fi
ls build-deb/pixmoor_*.deb
