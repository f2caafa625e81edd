#!/bin/sh
# Installs the packages, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. Widget tests run offscreen; the whole run has an X display from Xvfb
# for the tests that need a real one.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXMOOR_SANITIZE=ON
cmake --build build-test -j "$jobs"
# The X keyboard library hands strndup buffers without a terminating NUL; the strndup
# interceptor reads past them, so it stays off while the strict string checks stay on.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:intercept_strndup=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-test
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600
