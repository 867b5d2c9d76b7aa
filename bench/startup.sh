#!/usr/bin/env bash
# Start-up time (process start to the main window being viewable, polled every 10 ms) and idle
# resident memory of pramo against a bare Qt window, under Xvfb. Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${1:-build-release}
runs=${2:-20}
home=$(mktemp -d)
export PRAMO_HOME=$home XDG_RUNTIME_DIR=$home
chmod 700 "$home"
trap 'rm -rf "$home"' EXIT

measure() { # title program
  local title=$1 program=$2 out
  for _ in $(seq "$runs"); do
    out=$("$build/bench/window_poll" "$title" 1500 "$program") && echo "$out"
  done
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

run() {
  local p b
  p=$(measure "Данные" "$build/src/app/pramo")
  b=$(measure "Bare" "$build/bench/bare_window")
  local pt pr bt br
  pt=$(echo "$p" | cut -d' ' -f1 | median); pr=$(echo "$p" | cut -d' ' -f2 | median)
  bt=$(echo "$b" | cut -d' ' -f1 | median); br=$(echo "$b" | cut -d' ' -f2 | median)
  echo "pramo:       start ${pt} ms, idle RSS ${pr} kB (median of $runs)"
  echo "bare window: start ${bt} ms, idle RSS ${br} kB"
  awk -v a="$pt" -v b="$bt" -v c="$pr" -v d="$br" 'BEGIN {printf "ratio: start %.2f, memory %.2f\n", a/b, c/d}'
}

run
