#!/bin/sh
# Builds the tests of the jobs that work on their items side by side (the worker pool, the
# batch on several workers, the folder listing's thumbnails, the basket's adding, the
# generators' rows: web album, thumbnail pages, screensaver and slide show; the multi-page
# documents, the animated GIF and AVI frames) with
# ThreadSanitizer in build-tsan/ and runs them. Run it before changing anything that worker
# threads reach; it takes its own build, apart from the sanitizer build of scripts/test.sh.
#
#   scripts/tsan.sh            (JOBS: parallel compiles and tests, default: the cores allowed)
set -eu
cd "$(dirname "$0")/.."
CCACHE_BASEDIR=$(pwd)
CCACHE_NOHASHDIR=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIXMOOR_SANITIZE_THREAD=ON \
  -DPIXMOOR_BUILD_TESTS=ON -DPIXMOOR_BUILD_BENCH=OFF \
  -DPIXMOOR_UNITY_BUILD=ON -DPIXMOOR_PRECOMPILED_HEADERS=ON >/dev/null
# Programs run while building (the album's pictures) report nothing: their own threads are Qt's.
TSAN_OPTIONS=report_bugs=0 cmake --build build-tsan -j "$jobs" --target core_jobs_tests \
  core_helpers_tests batch_services_tests batch_output_tests batch_tasks_tests imagebox_codecs_tests mainwindow_tests \
  generators_tests generators_album_tests generators_thumbnails_tests tools_animation_tests
# Qt itself is not built with the sanitizer: the suppressions name what it reports of Qt's own
# locking, which it cannot see.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(pwd)/scripts/tsan.supp"
cd build-tsan
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600 \
  -R 'OrderedJob|DeferredMessages|MemoryBudget|JobInputGuard|ParallelDriver|DriverTest|ReducedLoad|EffectsDispatcher|BasketAdding|FolderListing|BasketTest|JpegEighth|AlbumWorkers|ThumbnailPagesWorkers|ProgramWritersWorkers|BatchWritersWorkers|MultiPageWorkers|FramesOnWorkers|WorkBoxRows'
