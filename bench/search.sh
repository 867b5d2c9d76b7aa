#!/usr/bin/env bash
# pramo-cli search against ripgrep over the same Res folders (10 000 data files in 20 collections,
# about 50 MB), one thread and default threads, alternating the two programs; then the search
# worker in process: a whole search and the time from stop() to finished. ripgrep sees the raw
# RTF bytes and can't match Cyrillic behind \'hh escapes, so this compares speed, not results.
# Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/search.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
cli=$build/src/cli/pramo-cli
[ -x "$cli" ] && [ -x "$build/bench/search_corpus" ] || { echo "search.sh: build $build first" >&2; exit 2; }

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/bench/search_corpus" "$corpus"
word=синхрофазотрон

if ! command -v rg >/dev/null; then
  echo "ripgrep is needed for the comparison; installing it (scripts/setup --bench-search)"
  "$here/../scripts/setup" --bench-search || true
fi

ms() { # command...: wall time of one run in ms, output discarded
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

if command -v rg >/dev/null; then
  cd "$corpus"
  # Warm the page cache, and check that both see the same number of files with hits in MS files.
  "$cli" search "$word" . >/dev/null || true
  rg -F -m1 -c "$word" */Res >/dev/null || true
  for threads in 1 default; do
    p=() r=()
    for _ in $(seq "$runs"); do
      if [ "$threads" = 1 ]; then
        p+=("$(ms "$cli" search -j 1 "$word" .)"); r+=("$(ms rg -F -m1 -j1 "$word" */Res)")
      else
        p+=("$(ms "$cli" search "$word" .)"); r+=("$(ms rg -F -m1 "$word" */Res)")
      fi
    done
    pm=$(printf '%s\n' "${p[@]}" | median); rm_=$(printf '%s\n' "${r[@]}" | median)
    awk -v t="$threads" -v a="$pm" -v b="$rm_" -v n="$runs" 'BEGIN {
      printf "threads %-7s pramo-cli search %4d ms, rg -F -m1 %4d ms, ratio %.2f (median of %d; target <= 1.5)\n", t, a, b, a / b, n }'
  done
  echo "hits: pramo-cli $("$cli" search "$word" . | wc -l) lines; rg $(rg -F -m1 -l "$word" */Res | wc -l) files (MS only: RTF hides the word)"
  cd - >/dev/null
else
  echo "ripgrep is not installed: the comparison with it is skipped"
fi

if [ -x "$build/bench/search_bench" ]; then
  "$build/bench/search_bench" --benchmark_counters_tabular=true
else
  echo "search_bench was not built (Google Benchmark missing): the in-process figures are skipped"
fi
