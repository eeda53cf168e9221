#!/bin/sh
# Converting 1,000 pages to PNG: one zeti-tool call for all of them against one call
# per page. Prints both times and the ratio.
#   bench/batch_convert.sh [BUILD_DIR] [JOBS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
jobs=${2:-}
tool=$build/tools/zeti-tool/zeti-tool
[ -x "$tool" ] || { echo "zeti-tool not built in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/in" "$work/batch" "$work/single"
# 1,000 inputs cycled from the test pages.
set -- "$here"/../tests/display/pages/*.cept
n=0
while [ $n -lt 1000 ]; do
  for page; do
    [ $n -lt 1000 ] || break
    cp "$page" "$work/in/$(printf 'page%04d.cept' $n)"
    n=$((n + 1))
  done
done
now() { date +%s.%N; }
t0=$(now)
"$tool" cept2png ${jobs:+--jobs "$jobs"} -o "$work/batch" "$work"/in/*.cept
t1=$(now)
for f in "$work"/in/*.cept; do
  name=$(basename "$f" .cept)
  "$tool" cept2png "$f" -o "$work/single/$name.png"
done
t2=$(now)
cmp_failed=0
for f in "$work"/batch/*.png; do
  cmp -s "$f" "$work/single/$(basename "$f")" || cmp_failed=1
done
[ "$(ls "$work/batch" | wc -l)" -eq 1000 ] || { echo "batch wrote too few files" >&2; exit 1; }
[ $cmp_failed -eq 0 ] || { echo "batch and single pictures differ" >&2; exit 1; }
awk -v t0="$t0" -v t1="$t1" -v t2="$t2" 'BEGIN { b = t1 - t0; s = t2 - t1
  printf "1000 pages to PNG: one call %.2f s, 1000 calls %.2f s, %.1f times faster\n", b, s, s / b }'
