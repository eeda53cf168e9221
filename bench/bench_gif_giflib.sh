#!/bin/sh
# GIF decoding beside giflib: the benchmark's 2048 x 1536 picture converted 20 times by
# giflib's gif2rgb (to raw RGB) and by zeti-tool gif2png (to PNG, which also packs the
# picture). Prints both times and the ratio.
#   bench/bench_gif_giflib.sh [BUILD_DIR] [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-20}
tool=$build/tools/zeti-tool/zeti-tool
bench=$build/bench/bench_gif
[ -x "$tool" ] && [ -x "$bench" ] || { echo "zeti-tool or bench_gif not built in $build" >&2; exit 1; }
command -v gif2rgb >/dev/null || { echo "gif2rgb missing (Debian package giflib-tools)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$bench" --write "$work/picture.gif"
now() { date +%s.%N; }
t0=$(now)
i=0
while [ $i -lt "$runs" ]; do
  gif2rgb -1 -o "$work/picture.rgb" "$work/picture.gif"
  i=$((i + 1))
done
t1=$(now)
i=0
while [ $i -lt "$runs" ]; do
  "$tool" gif2png "$work/picture.gif" "$work/picture.png"
  i=$((i + 1))
done
t2=$(now)
awk -v t0="$t0" -v t1="$t1" -v t2="$t2" -v n="$runs" 'BEGIN { g = (t1 - t0) / n; z = (t2 - t1) / n
  printf "2048x1536 GIF: gif2rgb %.1f ms, zeti-tool gif2png %.1f ms a picture; zeti-tool takes %.2f of the time gif2rgb takes\n", g * 1000, z * 1000, z / g }'
