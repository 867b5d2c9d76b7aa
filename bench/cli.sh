#!/usr/bin/env bash
# pramo-cli against the plain tools, in one run: tree against awk, text against unrtf and against
# its own reader in process, a plain-text node against cat, and --help. Each pair is started in
# turn RUNS times; the figures are medians of the wall time, the processor time and the peak
# resident memory. Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/cli.sh [BUILD_DIR] [RUNS] [OLD_CLI]
# With OLD_CLI (a pramo-cli of an earlier build) it also pairs this build's pramo-cli with it.
set -euo pipefail
build=${1:-build-release}
runs=${2:-7}
old=${3:-}
cli=$build/src/cli/pramo-cli
files=$build/bench/bench_files

# The yardsticks come only with the benchmark.
need=()
command -v gawk >/dev/null || need+=(gawk)
command -v unrtf >/dev/null || need+=(unrtf)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One start: "wall_us cpu_us peak_kB" (wait4's rusage: what /usr/bin/time reports, in finer units).
once() { "$files" run "$@"; }

# pair NAME RUNS -- A... -- B...: prints A and B (wall and processor ms, peak MiB) and A/B of both.
pair() {
  local name=$1 n=$2 a=() b=() ta="" tb=""
  shift 3
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  for _ in $(seq "$n"); do
    ta+=$(once "${a[@]}")$'\n'
    tb+=$(once "${b[@]}")$'\n'
  done
  local aw ac ak bw bc bk
  aw=$(printf '%s' "$ta" | cut -d' ' -f1 | median); ac=$(printf '%s' "$ta" | cut -d' ' -f2 | median)
  ak=$(printf '%s' "$ta" | cut -d' ' -f3 | median)
  bw=$(printf '%s' "$tb" | cut -d' ' -f1 | median); bc=$(printf '%s' "$tb" | cut -d' ' -f2 | median)
  bk=$(printf '%s' "$tb" | cut -d' ' -f3 | median)
  awk -v n="$name" -v aw="$aw" -v ac="$ac" -v ak="$ak" -v bw="$bw" -v bc="$bc" -v bk="$bk" 'BEGIN {
    printf "%-30s A %7.1f ms (cpu %7.1f) %6.1f MiB | B %7.1f ms (cpu %7.1f) %6.1f MiB | A/B %.2f (cpu %.2f)\n",
           n, aw / 1000, ac / 1000, ak / 1024, bw / 1000, bc / 1000, bk / 1024, aw / bw, ac / (bc > 0 ? bc : 1)
  }'
}

echo "A = pramo-cli; B = the yardstick; medians of $runs starts"
for nodes in 10000 100000 1000000; do
  "$files" tree "$work/t$nodes" "$nodes"
  pair "tree $nodes nodes / gawk" "$runs" -- "$cli" tree "$work/t$nodes" -- gawk -F'|' '{print $3}' "$work/t$nodes/SpisTree.txt"
done
for mb in 10 100; do
  "$files" rtf "$work/n$mb.rtf" $((mb * 1024 * 1024))
  # unrtf takes some 25 s on 100 MB.
  n=$runs; [ "$mb" = 100 ] && n=3
  pair "text ${mb} MB RTF / unrtf --text" "$n" -- "$cli" text "$work/n$mb.rtf" -- unrtf --text "$work/n$mb.rtf"
done
size100=$(stat -c %s "$work/n100.rtf")
peak100=$(once "$cli" text "$work/n100.rtf" | cut -d' ' -f3)
awk -v p="$peak100" -v s="$size100" 'BEGIN { printf "text 100 MB RTF: peak %.1f MiB = %.2f x the file\n", p / 1024, p * 1024 / s }'
# The process and the reader in process in turn, so that a busy spell of the machine weighs on both.
runs10="" inside=""
for _ in $(seq "$runs"); do
  runs10+=$(once "$cli" text "$work/n10.rtf")$'\n'
  inside+=$("$files" intext "$work/n10.rtf" 3)$'\n'
done
whole=$(printf '%s' "$runs10" | cut -d' ' -f1 | median)
wholecpu=$(printf '%s' "$runs10" | cut -d' ' -f2 | median)
inside=$(printf '%s' "$inside" | median)
awk -v w="$whole" -v c="$wholecpu" -v i="$inside" 'BEGIN {
  printf "text 10 MB RTF: process %.1f ms (cpu %.1f), in process %.1f ms: %.0f %% (cpu %.0f %%) of the in-process speed\n",
         w / 1000, c / 1000, i, 100 * i / (w / 1000), 100 * i / (c / 1000)
}'
"$files" plain "$work/MSbig" $((10 * 1024 * 1024))
pair "text 10 MB plain node / cat" "$runs" -- "$cli" text "$work/MSbig" -- cat "$work/MSbig"
pair "--help / true" "$runs" -- "$cli" --help -- true
if [ -n "$old" ]; then
  echo "A = this build's pramo-cli; B = $old"
  n=$((runs * 3))
  pair "--help / old" "$n" -- "$cli" --help -- "$old" --help
  pair "text 10 MB RTF / old" "$n" -- "$cli" text "$work/n10.rtf" -- "$old" text "$work/n10.rtf"
  pair "text 100 MB RTF / old" "$runs" -- "$cli" text "$work/n100.rtf" -- "$old" text "$work/n100.rtf"
  pair "tree 1000000 nodes / old" "$runs" -- "$cli" tree "$work/t1000000" -- "$old" tree "$work/t1000000"
fi
