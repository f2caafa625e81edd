#!/usr/bin/env bash
# Batch workloads of this program against ImageMagick, GraphicsMagick and libvips on the same
# photos: first everything single-threaded (our batch with --jobs 1), then our batch on all the
# cores allowed beside libvips run as that many processes at once, one photo each; prints the
# times, the ratios and the peak memory.
#
#   bench/peers.sh            (as root, or with the packages below already installed)
#
# Environment: WORK (scratch folder, default /tmp/pixmoor-peers), PHOTOS (number, default 40),
# BATCH_BENCH, ANIMGIF_BENCH, ALBUM_BENCH and THUMBPAGES_BENCH (the benchmark programs;
# default: built here in build-bench, Release), WORKLOADS (default "W1 W2 W3 W4 W5 G1 A1 P1"),
# PAGE_PHOTOS (photos of P1, default 200, the photo set repeated), REPEAT (runs of each
# measure, the best CPU time and the best wall time are kept; default 3), ALLCORES (the batch
# workloads of W1..W5 measured on all cores; default "W1 W2 W3 W4 W5", empty for none), CORES
# (the cores of that part; default the cores allowed, as our batch takes them).
# Each workload runs ours and the peers back to back, so a busy machine weighs on all alike.
#
# W1 JPEG -> PNG; W2 fit into 1024 x 1024 (Lanczos3) and JPEG 85; W3 W2 plus sharpen;
# W4 rotate 90 + grey + brightness, JPEG 85 at full size; W5 160 x 160 thumbnails;
# G1 every photo fitted into 800 x 600 and joined into one animated GIF of 256 colours (ours:
# the GIF builder with a task basket that fits; ImageMagick only);
# A1 web album pictures: each photo at its own size at JPEG 75 and its thumbnail fitted into
# 150 x 150 (ours: the album's loop, its pages included; libvips: vips copy and vipsthumbnail);
# P1 thumbnail pages of PAGE_PHOTOS photos, 140 x 88 tiles, 5 x 6 on 800 x 600 pages written as
# PNG (ours: the page builder with a title; ImageMagick: montage).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="${WORK:-/tmp/pixmoor-peers}"
PHOTOS="${PHOTOS:-40}"
WORKLOADS="${WORKLOADS:-W1 W2 W3 W4 W5 G1 A1 P1}"
PAGE_PHOTOS="${PAGE_PHOTOS:-200}"
REPEAT="${REPEAT:-3}"
ALLCORES="${ALLCORES-W1 W2 W3 W4 W5}"
CORES="${CORES:-$(nproc)}"

# Peers and photos from Debian.
need=()
for pkg in imagemagick graphicsmagick libvips-tools mate-backgrounds; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# Debian's own ImageMagick 6 program, whatever else is first on the PATH.
IM="$(command -v convert-im6.q16 || echo /usr/bin/convert)"
MONTAGE="$(command -v montage-im6.q16 || echo /usr/bin/montage)"
GM="$(command -v gm)"
export OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1

if [[ -z "${BATCH_BENCH:-}" || -z "${ANIMGIF_BENCH:-}" || -z "${ALBUM_BENCH:-}" || -z "${THUMBPAGES_BENCH:-}" ]]; then
  cmake -S "$ROOT" -B "$ROOT/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$ROOT/build-bench" -j"${JOBS:-4}" --target batch_bench animgif_bench album_bench thumbpages_bench >/dev/null
  BATCH_BENCH="${BATCH_BENCH:-$ROOT/build-bench/bench/batch_bench}"
  ANIMGIF_BENCH="${ANIMGIF_BENCH:-$ROOT/build-bench/bench/animgif_bench}"
  ALBUM_BENCH="${ALBUM_BENCH:-$ROOT/build-bench/bench/album_bench}"
  THUMBPAGES_BENCH="${THUMBPAGES_BENCH:-$ROOT/build-bench/bench/thumbpages_bench}"
fi

# The photo set: PHOTOS JPEGs of 6, 12, 18 and 24 megapixels (3:2), from the photographs among
# the wallpapers.
mkdir -p "$WORK/photos"
mapfile -t sources < <(find /usr/share/backgrounds -path '*nature*' -type f -name '*.jpg' | sort)
sizes=("3000 2000" "4243 2828" "5196 3464" "6000 4000")
for ((i = 0; i < PHOTOS; i++)); do
  out="$WORK/photos/photo$(printf %02d "$i").jpg"
  [[ -f "$out" ]] && continue
  read -r w h <<<"${sizes[i % 4]}"
  vips thumbnail "${sources[i % ${#sources[@]}]}" "$out[Q=90,strip]" "$w" --height "$h" --size both --crop centre
done
mapfile -t photos < <(find "$WORK/photos" -name 'photo*.jpg' | sort | head -n "$PHOTOS")

# CPU seconds (user + system, children included) and wall seconds of a command, as "cpu wall".
# CPU seconds are steady on a busy machine but flatter programs that spread work over helper
# threads (libvips adds some even at concurrency 1); wall time is what the user waits for, on an
# otherwise idle machine.
measure() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1) || { echo n/a; return; }
  echo "${*:1:3} wall/user/sys: $t" >>"$WORK/times.log"
  awk -v u="$t" 'BEGIN { split(u, a, " "); printf "%.2f %.2f", a[2] + a[3], a[1] }'
}

# Runs a peer command over every photo: $1 name, $2 output extension, then the command with
# IN, OUT and TMP standing for the files.
peer_loop() {
  local dir="$WORK/out-$1" ext=$2
  shift 2
  rm -rf "$dir" && mkdir -p "$dir"
  for p in "${photos[@]}"; do
    local b args
    b=$(basename "$p" .jpg)
    args=("${@//IN/$p}")
    args=("${args[@]//OUT/$dir/$b.$ext}")
    args=("${args[@]//TMP/$dir/$b}")
    "${args[@]}" || return 1
  done
}
# The best CPU time and the best wall time of REPEAT measures of a command, as "cpu wall".
best_of() {
  local cpu=n/a wall=n/a t
  for ((r = 0; r < REPEAT; r++)); do
    t=$(measure "$@")
    [[ $t == n/a ]] && continue
    if [[ $cpu == n/a ]] || awk -v a="${t% *}" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=${t% *}; fi
    if [[ $wall == n/a ]] || awk -v a="${t#* }" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=${t#* }; fi
  done
  if [[ $cpu == n/a ]]; then echo n/a; else echo "$cpu $wall"; fi
}
peer() { best_of peer_loop "$@"; }

# peer_loop with CORES photos at once, one process each, every process under /usr/bin/time: the
# largest peak memory of the processes (kB) goes to $WORK/out-$1/peak.
# Bash's `wait -n` in a command substitution misses children that ended before it is called:
# the processes still running are found with kill -0, and every exit status is taken at the end.
peer_cores_loop() {
  local name=$1 dir="$WORK/out-$1" ext=$2 pids=() active=() live a
  shift 2
  rm -rf "$dir" && mkdir -p "$dir"
  for p in "${photos[@]}"; do
    local b args
    b=$(basename "$p" .jpg)
    args=("${@//IN/$p}")
    args=("${args[@]//OUT/$dir/$b.$ext}")
    args=("${args[@]//TMP/$dir/$b}")
    /usr/bin/time -f %M -o "$dir/$b.rss" "${args[@]}" &
    pids+=($!)
    active+=($!)
    while ((${#active[@]} >= CORES)); do
      live=()
      for a in "${active[@]}"; do kill -0 "$a" 2>/dev/null && live+=("$a"); done
      active=("${live[@]}")
      ((${#active[@]} >= CORES)) && { wait -n 2>/dev/null || sleep 0.005; }
    done
  done
  for a in "${pids[@]}"; do wait "$a" || return 1; done
  cat "$dir"/*.rss | sort -n | tail -1 >"$dir/peak"
}
peer_cores() { best_of peer_cores_loop "$@"; }

vips_chain() {  # vips commands joined by ";" words
  local cmd=()
  for word in "$@"; do
    if [[ $word == ";" ]]; then "${cmd[@]}"; cmd=(); else cmd+=("$word"); fi
  done
  "${cmd[@]}"
}
# The same as a program, for commands started through /usr/bin/time.
VIPS_CHAIN="$WORK/vips_chain.sh"
mkdir -p "$WORK"
cat >"$VIPS_CHAIN" <<'CHAIN'
#!/usr/bin/env bash
cmd=()
for word in "$@"; do
  if [[ $word == ";" ]]; then "${cmd[@]}" || exit 1; cmd=(); else cmd+=("$word"); fi
done
"${cmd[@]}"
CHAIN
chmod +x "$VIPS_CHAIN"

# This program: settings hive, image basket and task basket of a workload, then batch_bench.
# $1 name, $2 output format index, then the task records.
ours() {
  local name=$1 format=$2 dir="$WORK/out-$1-ours" cfg="$WORK/config-$1" key
  shift 2
  rm -rf "$dir" "$cfg" && mkdir -p "$dir" "$cfg/Korrin Imaging"
  key='HKEY_CURRENT_USER\Software\Korrin Imaging\Pixmoor'
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[%s\\ExportMetadata]\r\n"sFolder"="%s"\r\n\r\n' "$key" "$WORK"
    printf '[%s\\SaveSingle]\r\n' "$key"
    printf '"iFileFormat"="%s"\r\n"OptionNaming"="0"\r\n"OptionDestinationFolder"="1"\r\n' "$format"
    printf '"DestinationFolderPath"="%s/"\r\n"Overwrite"="1"\r\n"ImportIPTC"="0"\r\n"ImportEXIF"="0"\r\n' "$dir"
    printf '"ProcessEditingList"="%s"\r\n\r\n' "$([[ $# -gt 0 ]] && echo 1 || echo 0)"
    printf '[%s\\SaveSingle.tSetting]\r\n"JPG.iJPGQuality"="85"\r\n"JPG.bEncoding"="0"\r\n' "$key"
    printf '"JPG.iColorDepth"="%s"\r\n"PNG.iColorDepth"="0"\r\n' "$([[ $format == 3 ]] && echo 2 || echo 0)"
  } >"$cfg/Korrin Imaging/registry.reg"
  printf '"%s"\r\n' "${photos[@]}" >"$WORK/$name.ibf"
  local tasks=()
  if (($#)); then
    : >"$WORK/$name.tb2"
    for record in "$@"; do printf '%s\r\n' "$record" >>"$WORK/$name.tb2"; done
    tasks=("$WORK/$name.tb2")
  fi
  run_ours() {
    # Every run writes new files, as every peer's run does.
    rm -rf "$dir" && mkdir -p "$dir"
    XDG_CONFIG_HOME="$cfg" "$BATCH_BENCH" "${jobs[@]}" "$WORK/$name.ibf" "${tasks[@]}" >"$WORK/$name-ours.log" 2>&1 &&
      (($(find "$dir" -type f | wc -l) == ${#photos[@]}))
  }
  best_of run_ours
}
# Our batch with one worker (the program's own thread) and on all the cores allowed.
jobs=(--jobs 1)
ours_one() { jobs=(--jobs 1); ours "$@"; }
ours_cores() { jobs=(); ours "$@"; }
# Our peak memory in the last run of a workload (MB), from batch_bench's total line.
ours_peak() { sed -n 's/.*peak \([0-9]*\) MB.*/\1/p' "$WORK/$1-ours.log" | tail -1; }

blank14=$(printf ',""%.0s' {1..14})
resize() { echo "\"2\",\"resize\",\"True\",\"$1\",\"$2\"$blank14"; }
blank16=$(printf ',""%.0s' {1..16})
sharpen='"12","sharpen","30"'$blank16
rotate='"5","rotate","True","90","16777215"'$(printf ',""%.0s' {1..14})
brightness='"8","brightness","60","True","True","True"'$(printf ',""%.0s' {1..13})

declare -A T
if [[ " $WORKLOADS " == *" W1 "* ]]; then
  T[W1,ours]=$(ours_one W1 6)
  T[W1,im]=$(peer W1-im png "$IM" IN OUT)
  T[W1,gm]=$(peer W1-gm png "$GM" convert IN OUT)
  T[W1,vips]=$(peer W1-vips png vips copy IN OUT)
fi

if [[ " $WORKLOADS " == *" W2 "* ]]; then
  T[W2,ours]=$(ours_one W2 2 "$(resize 1024 1024)")
  T[W2,im]=$(peer W2-im jpg "$IM" IN -filter Lanczos -resize 1024x1024 -quality 85 OUT)
  T[W2,gm]=$(peer W2-gm jpg "$GM" convert IN -filter Lanczos -resize 1024x1024 -quality 85 OUT)
  T[W2,vips]=$(peer W2-vips jpg vips thumbnail IN "OUT[Q=85]" 1024 --height 1024)
fi

if [[ " $WORKLOADS " == *" W3 "* ]]; then
  T[W3,ours]=$(ours_one W3 2 "$(resize 1024 1024)" "$sharpen")
  T[W3,im]=$(peer W3-im jpg "$IM" IN -filter Lanczos -resize 1024x1024 -sharpen 0x1 -quality 85 OUT)
  T[W3,gm]=$(peer W3-gm jpg "$GM" convert IN -filter Lanczos -resize 1024x1024 -sharpen 0x1 -quality 85 OUT)
  T[W3,vips]=$(peer W3-vips jpg vips_chain vips thumbnail IN TMP.v 1024 --height 1024 ";" vips sharpen TMP.v "OUT[Q=85]")
fi

if [[ " $WORKLOADS " == *" W4 "* ]]; then
  T[W4,ours]=$(ours_one W4 3 "$rotate" "$brightness")
  T[W4,im]=$(peer W4-im jpg "$IM" IN -rotate -90 -colorspace Gray -modulate 120 -quality 85 OUT)
  T[W4,gm]=$(peer W4-gm jpg "$GM" convert IN -rotate -90 -colorspace Gray -modulate 120 -quality 85 OUT)
  T[W4,vips]=$(peer W4-vips jpg vips_chain vips rot IN TMP.v d270 ";" vips colourspace TMP.v TMP2.v b-w ";" vips linear TMP2.v "OUT[Q=85]" 1 20)
fi

if [[ " $WORKLOADS " == *" W5 "* ]]; then
  T[W5,ours]=$(ours_one W5 2 "$(resize 160 160)")
  T[W5,im]=$(peer W5-im jpg "$IM" -define jpeg:size=320x320 IN -thumbnail 160x160 -quality 85 OUT)
  T[W5,gm]=$(peer W5-gm jpg "$GM" convert -size 320x320 IN -thumbnail 160x160 -quality 85 OUT)
  T[W5,vips]=$(peer W5-vips jpg vipsthumbnail IN -s 160x160 -o "OUT[Q=85]")
fi

if [[ " $WORKLOADS " == *" G1 "* ]]; then
  mkdir -p "$WORK/out-G1"
  gif_ours() { "$ANIMGIF_BENCH" "$WORK/out-G1/ours.gif" 800 600 "${photos[@]}" >"$WORK/G1-ours.log" 2>&1; }
  gif_im() {
    local args=()
    for p in "${photos[@]}"; do args+=("(" "$p" -resize 800x600 ")"); done
    "$IM" -delay 100 -loop 0 "${args[@]}" -colors 256 "$WORK/out-G1/im.gif"
  }
  T[G1,ours]=$(best_of gif_ours)
  T[G1,im]=$(best_of gif_im)
fi

if [[ " $WORKLOADS " == *" A1 "* ]]; then
  album_ours() {
    rm -rf "$WORK/out-A1-ours" && mkdir -p "$WORK/out-A1-ours"
    "$ALBUM_BENCH" --jobs 1 "$WORK/out-A1-ours" "${photos[@]}" >"$WORK/A1-ours.log" 2>&1
  }
  T[A1,ours]=$(best_of album_ours)
  T[A1,vips]=$(peer A1-vips jpg vips_chain vips copy IN "OUT[Q=75]" ";" vipsthumbnail IN -s 150x150 -o "TMP_thumb.jpg[Q=75]")
fi

if [[ " $WORKLOADS " == *" P1 "* ]]; then
  page_photos=()
  for ((i = 0; i < PAGE_PHOTOS; i++)); do page_photos+=("${photos[i % ${#photos[@]}]}"); done
  mkdir -p "$WORK/out-P1"
  pages_ours() {
    rm -f "$WORK"/out-P1/page*.png
    "$THUMBPAGES_BENCH" --jobs 1 "$WORK/out-P1" "${page_photos[@]}" >"$WORK/P1-ours.log" 2>&1
  }
  pages_im() {
    rm -f "$WORK"/out-P1/im-*.png
    "$MONTAGE" -define jpeg:size=280x176 "${page_photos[@]}" -tile 5x6 -geometry 140x88+0+0 \
      -background white "$WORK/out-P1/im-%d.png"
  }
  T[P1,ours]=$(best_of pages_ours)
  T[P1,im]=$(best_of pages_im)
fi

# All cores: our batch beside libvips as CORES processes at once.
declare -A C
for w in $ALLCORES; do
  case $w in
    W1) C[W1,ours]=$(ours_cores W1 6)
        C[W1,vips]=$(peer_cores W1-vips-cores png vips copy IN OUT) ;;
    W2) C[W2,ours]=$(ours_cores W2 2 "$(resize 1024 1024)")
        C[W2,vips]=$(peer_cores W2-vips-cores jpg vips thumbnail IN "OUT[Q=85]" 1024 --height 1024) ;;
    W3) C[W3,ours]=$(ours_cores W3 2 "$(resize 1024 1024)" "$sharpen")
        C[W3,vips]=$(peer_cores W3-vips-cores jpg "$VIPS_CHAIN" vips thumbnail IN TMP.v 1024 --height 1024 ";" vips sharpen TMP.v "OUT[Q=85]") ;;
    W4) C[W4,ours]=$(ours_cores W4 3 "$rotate" "$brightness")
        C[W4,vips]=$(peer_cores W4-vips-cores jpg "$VIPS_CHAIN" vips rot IN TMP.v d270 ";" vips colourspace TMP.v TMP2.v b-w ";" vips linear TMP2.v "OUT[Q=85]" 1 20) ;;
    W5) C[W5,ours]=$(ours_cores W5 2 "$(resize 160 160)")
        C[W5,vips]=$(peer_cores W5-vips-cores jpg vipsthumbnail IN -s 160x160 -o "OUT[Q=85]") ;;
  esac
  C[$w,ours_mb]=$(ours_peak "$w")
  C[$w,vips_mb]=$(awk '{ printf "%d", $1 / 1024 }' "$WORK/out-$w-vips-cores/peak" 2>/dev/null || echo n/a)
done

ratio() { [[ ${1:-n/a} == n/a || ${2:-n/a} == n/a ]] && echo n/a || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Field 1 (CPU) or 2 (wall) of a "cpu wall" measure.
part() { [[ ${1:-n/a} == n/a ]] && echo n/a || echo "$1" | cut -d' ' -f"$2"; }
table() {
  local field=$1 w o i g v
  printf '%-4s %8s %8s %8s %8s %8s %8s %9s\n' load ours IM GM vips ours/IM ours/GM ours/vips
  for w in $WORKLOADS; do
    o=$(part "${T[$w,ours]:-}" "$field")
    i=$(part "${T[$w,im]:-}" "$field")
    g=$(part "${T[$w,gm]:-}" "$field")
    v=$(part "${T[$w,vips]:-}" "$field")
    [[ -z ${T[$w,im]:-} ]] && i=
    [[ -z ${T[$w,gm]:-} ]] && g=
    [[ -z ${T[$w,vips]:-} ]] && v=
    printf '%-4s %8s %8s %8s %8s %8s %8s %9s\n' "$w" "$o" "$i" "$g" "$v" \
      "$(ratio "$o" "$i")" "$(ratio "$o" "$g")" "$(ratio "$o" "$v")"
  done
}
printf '%d photos of 6-24 MP, single-threaded, best of %d runs; our time / the peer'"'"'s (below 1: we are faster)\n' \
  "${#photos[@]}" "$REPEAT"
printf '\nCPU seconds (user + system)\n'
table 1
printf '\nWall seconds (meaningful on an otherwise idle machine)\n'
table 2

if [[ -n $ALLCORES ]]; then
  printf '\n%d cores: our batch on all of them beside libvips as %d processes at once (one photo\n' "$CORES" "$CORES"
  printf 'each, one thread each); wall seconds, best of %d runs, and peak memory (ours: the process;\n' "$REPEAT"
  printf 'vips: its largest process) in MB\n'
  printf '%-4s %8s %8s %9s %8s %8s\n' load ours vips ours/vips oursMB vipsMB
  for w in $ALLCORES; do
    o=$(part "${C[$w,ours]:-}" 2)
    v=$(part "${C[$w,vips]:-}" 2)
    printf '%-4s %8s %8s %9s %8s %8s\n' "$w" "$o" "$v" "$(ratio "$o" "$v")" "${C[$w,ours_mb]:-n/a}" "${C[$w,vips_mb]:-n/a}"
  done
fi
