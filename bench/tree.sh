#!/usr/bin/env bash
# A collection of a million nodes (and of NODES when given): opening its tree in process against
# reading and splitting its tree file, with the memory the model keeps a node; the start of the
# program to an idle window with that tree open (as the example at a first start, and as opened
# from the list), against the model load in process; pramo-cli tree
# against mawk printing the same outline, and its peak memory there and on a tree four times the
# size. Each pair is run in turn RUNS times and its ratio taken pair by pair: min / median / max.
# Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/tree.sh [BUILD_DIR] [RUNS] [NODES]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-9}
nodes=${3:-1000000}
files=$build/bench/bench_files
work=$(mktemp -d)
# The runtime folder a desktop session gives a program is in memory, as /dev/shm is.
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
chmod 700 "$work" "$runtime"
trap 'rm -rf "$work" "$runtime"' EXIT
"$files" tree "$work/c" "$nodes"

# Reads numbers, one a line: "min / median / max".
stats() { sort -g | awk '{a[NR]=$1} END {printf "%.2f / %.2f / %.2f", a[1], a[int((NR+1)/2)], a[NR]}'; }

echo "$nodes nodes, tree file $(($(stat -c %s "$work/c/SpisTree.txt") / 1024 / 1024)) MiB; figures min / median / max of $runs"

# The model load against read and split, in one process, in turn.
out=$("$build/bench/model_load" "$work/c" "$runs")
ratios=$(printf '%s\n' "$out" | awk 'NF == 2 {print $2 / $1}')
loads=$(printf '%s\n' "$out" | awk 'NF == 2 {print $2 / 1000}')
splits=$(printf '%s\n' "$out" | awk 'NF == 2 {print $1 / 1000}')
echo "model load:          $(printf '%s\n' "$loads" | stats) ms; read and split $(printf '%s\n' "$splits" | stats) ms"
echo "  ratio (target <= 1.5):       $(printf '%s\n' "$ratios" | stats)"
printf '%s\n' "$out" | awk '$1 == "resident_bytes_per_node" {printf "  resident a node (target <= 150): %.0f bytes (heap %.0f)\n", $2, $4}'

# The whole start to an idle window with the tree open, then the model load in a process of its
# own: a first start with the collection in the example's place (copied into the data folder, its
# tree in view, its first note shown), and a start that opens it as the list does.
mkdir -p "$work/home"
chmod 700 "$work/home"
for way in first-start open; do
  ratios="" whole="" inside=""
  for _ in $(seq "$runs"); do
    if [ "$way" = first-start ]; then
      rm -rf "$work/home"/*
      w=$(PRAMO_HOME=$work/home XDG_RUNTIME_DIR=$runtime "$files" line "$build/bench/open_to_idle" "$work/c" EXAMPLE)
    else
      w=$(PRAMO_HOME=$work/home XDG_RUNTIME_DIR=$runtime "$files" line "$build/bench/open_to_idle" "$work/c")
    fi
    i=$("$build/bench/model_load" "$work/c" 1 | awk 'NF == 2 {print $2}')
    whole+="$((w / 1000))"$'\n'
    inside+="$((i / 1000))"$'\n'
    ratios+=$(awk -v w="$w" -v i="$i" 'BEGIN {print w / i}')$'\n'
  done
  echo "start to an idle window ($way): $(printf '%s' "$whole" | stats) ms; model load in process $(printf '%s' "$inside" | stats) ms"
  echo "  ratio (target <= 1.5):       $(printf '%s' "$ratios" | stats)"
done

# pramo-cli tree against mawk printing the same outline; the peak memory of both.
cli=$build/src/cli/pramo-cli
if command -v mawk >/dev/null; then
  outline='{ d = $1 == "R" ? 0 : $2; printf "%*s%s", 2 * d, "", $3; if ($1 != "R" && $5 != "") printf "\t%s", $5; print "" }'
  ratios="" times="" peaks=""
  for _ in $(seq "$runs"); do
    a=$("$files" run "$cli" tree "$work/c")
    b=$("$files" run mawk -F'|' "$outline" "$work/c/SpisTree.txt")
    times+="$(echo "$a" | awk '{print $1 / 1000}')"$'\n'
    peaks+="$(echo "$a" | awk '{print $3 / 1024}')"$'\n'
    ratios+=$(awk -v a="${a%% *}" -v b="${b%% *}" 'BEGIN {print a / b}')$'\n'
  done
  echo "pramo-cli tree:      $(printf '%s' "$times" | stats) ms; peak $(printf '%s' "$peaks" | stats) MiB (target <= 16)"
  echo "  ratio to mawk printing the outline: $(printf '%s' "$ratios" | stats)"
fi
"$files" tree "$work/big" $((nodes * 4))
peaks=""
for _ in $(seq "$runs"); do
  peaks+="$("$files" run "$cli" tree "$work/big" | awk '{print $3 / 1024}')"$'\n'
done
echo "pramo-cli tree, $((nodes * 4)) nodes ($(($(stat -c %s "$work/big/SpisTree.txt") / 1024 / 1024)) MiB): peak $(printf '%s' "$peaks" | stats) MiB"
