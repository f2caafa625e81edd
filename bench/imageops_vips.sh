#!/bin/sh
# Times the image operations against libvips, both on one thread, on the same generated
# 24-megapixel picture, and prints the ratios (ours / vips; below 1 means we are faster).
#
#   bench/imageops_vips.sh [build folder]      default build folder: build-bench
#
# Installs libvips (the vips tools and the library's headers) when missing (needs root),
# builds our benchmark in Release and the small libvips program bench/imageops_vips.c, which
# times each vips operation inside the process from an in-memory picture to an in-memory
# result (no start-up, no files), best of five, with VIPS_CONCURRENCY=1 and no operation cache.
# Also shows the `vips` command-line times, which include start-up and file access.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-bench}

if ! command -v vips >/dev/null 2>&1 || ! pkg-config --exists vips; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends libvips-tools libvips-dev >/dev/null ||
    { apt-get update -q && apt-get install -y -q --no-install-recommends libvips-tools libvips-dev >/dev/null; }
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXMOOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target imageops_bench >/dev/null
# shellcheck disable=SC2046
cc -O2 -o "$build/imageops_vips" bench/imageops_vips.c $(pkg-config --cflags --libs vips)

scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
work=$(mktemp -d "$scratch_root/imageops_vips.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

export VIPS_CONCURRENCY=1
"$build/bench/imageops_bench" --write-photo="$work/photo.ppm"
vips copy "$work/photo.ppm" "$work/photo.v"
"$build/imageops_vips" "$work/photo.v" >"$work/vips.txt"

"$build/bench/imageops_bench" --benchmark_format=csv \
  --benchmark_filter='ResizeFit1024|Rotate90|Sharpen|Brightness' 2>/dev/null |
  awk -F, '/^"BM_/ { gsub(/"/, "", $1); print $1, $3, $5 }' >"$work/ours.txt"

ours() {  # real time of one of our benchmarks in milliseconds
  awk -v name="$1" '$1 == name { t = $2; if ($3 == "us") t /= 1000; if ($3 == "ns") t /= 1e6; printf "%.1f", t }' \
    "$work/ours.txt"
}
theirs() {
  awk -v name="$1" '$1 == name { print $2 }' "$work/vips.txt"
}
# Best wall time in milliseconds of three runs of a vips command.
command_ms() {
  best=""
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

echo "24-megapixel picture (6000 x 4000, 24 bits), one thread; times in ms, best runs"
printf '%-34s %9s %9s %7s\n' "operation" "ours" "libvips" "ratio"
row() {
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')
  printf '%-34s %9s %9s %7s\n' "$1" "$2" "$3" "$ratio"
}
row "resize to fit 1024, Triangle/linear" "$(ours BM_ResizeFit1024/Triangle:1)" "$(theirs resize_linear)"
row "resize to fit 1024, Lanczos3" "$(ours BM_ResizeFit1024/Lanczos3:5)" "$(theirs resize_lanczos3)"
row "rotate 90" "$(ours BM_Rotate90)" "$(theirs rot90)"
row "sharpen (vips: unsharp mask)" "$(ours BM_Sharpen)" "$(theirs sharpen)"
row "brightness (vips: linear)" "$(ours BM_Brightness)" "$(theirs linear)"

scale=$(awk 'BEGIN { printf "%.9f", 1024 / 6000 }')
echo
echo "vips command line, from and to its own file format on $scratch_root (start-up included):"
echo "  resize lanczos3 $(command_ms vips resize "$work/photo.v" "$work/out.v" "$scale" --kernel lanczos3) ms," \
     "sharpen $(command_ms vips sharpen "$work/photo.v" "$work/out.v") ms," \
     "copy $(command_ms vips copy "$work/photo.v" "$work/out.v") ms"
