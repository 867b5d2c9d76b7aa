#!/usr/bin/env bash
# Export of a collection of NODES nodes (a third with data: plain and formatted texts, pictures
# of 160 x 120) by pramo-cli, to HTML and to Markdown, against copying its files with cp -r. The
# commands take turns, RUNS starts each, every one into a fresh folder on the same disk; the
# figures are the minimum, median and maximum of the wall time, and of the ratio of each export
# to the copy run just before it (on a shared machine the load drifts less within a pair).
# Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/exchange.sh [BUILD_DIR] [RUNS] [NODES]
set -euo pipefail
build=${1:-build-release}
runs=${2:-7}
nodes=${3:-10000}
cli=$build/src/cli/pramo-cli
files=$build/bench/bench_files

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$files" notes "$work/c" "$nodes"
echo "collection: $nodes nodes, $(find "$work/c/Res" -type f | wc -l) data files, $(du -sh "$work/c" | cut -f1)"

# once NAME COMMAND...: one start, its wall time in microseconds appended to $work/NAME.
n=0
once() {
  local name=$1
  shift
  n=$((n + 1))
  local out="$work/out$n"
  "$files" run "$@" "$out" | cut -d' ' -f1 >>"$work/$name"
  rm -rf "$out"
}

for _ in $(seq "$runs"); do
  once cp-html cp -r "$work/c"
  once html "$cli" export html "$work/c"
  once cp-markdown cp -r "$work/c"
  once markdown "$cli" export markdown "$work/c"
done
cat "$work/cp-html" "$work/cp-markdown" >"$work/cp"
for kind in html markdown; do
  paste "$work/$kind" "$work/cp-$kind" | awk '{print $1 / $2 * 1000}' >"$work/$kind-ratio"
done

stats() { sort -n "$work/$1" | awk '{a[NR]=$1} END {printf "%.2f %.2f %.2f", a[1]/1000, a[int((NR+1)/2)]/1000, a[NR]/1000}'; }
read -r cmin cmed cmax <<<"$(stats cp)"
printf "%-10s min %8.1f ms  median %8.1f ms  max %8.1f ms\n" "cp -r" "$cmin" "$cmed" "$cmax"
for kind in html markdown; do
  read -r min med max <<<"$(stats $kind)"
  read -r rmin rmed rmax <<<"$(stats $kind-ratio)"
  printf "%-10s min %8.1f ms  median %8.1f ms  max %8.1f ms  / cp -r pair by pair: min %.2f median %.2f max %.2f\n" \
    "$kind" "$min" "$med" "$max" "$rmin" "$rmed" "$rmax"
done
