#!/bin/sh
# Installs the packages, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. Widget tests run offscreen; the whole run has an X display from Xvfb
# for the tests that need a real one. The same command serves developers and CI, so that a
# clone in another folder finds what a developer's run left in ccache.
set -eu
cd "$(dirname "$0")/.."
# Paths below the repository root are hashed relative to it and the working folder is left
# out of the hash: clones in different folders share their ccache entries. Precompiled headers
# are cached only with the pch_defines and time_macros sloppiness; a fresh clone's file times
# say nothing about its contents.
CCACHE_BASEDIR=$(pwd)
CCACHE_NOHASHDIR=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS
# As many jobs as cores this run may use (under taskset, the allowed ones).
jobs=$(nproc)

started=$(date +%s)
phase() {
  now=$(date +%s)
  echo "test.sh: $1 took $((now - started)) s"
  started=$now
}

./scripts/install-deps.sh
phase packages
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXMOOR_SANITIZE=ON \
  -DPIXMOOR_BUILD_TESTS=ON -DPIXMOOR_BUILD_BENCH=ON \
  -DPIXMOOR_UNITY_BUILD=ON -DPIXMOOR_PRECOMPILED_HEADERS=ON
phase configure
cmake --build build-test -j "$jobs"
phase build
# The X keyboard library hands strndup buffers without a terminating NUL; the strndup
# interceptor reads past them, so it stays off while the strict string checks stay on.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:intercept_strndup=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-test
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600
phase tests
