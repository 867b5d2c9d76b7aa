#!/usr/bin/env bash
# Start-up time (process start to the main window being viewable, polled every 1 ms) and idle
# resident memory of pramo against a bare Qt window, under Xvfb. The two programs are started in
# turn, so that a slow spell of the machine weighs on both alike; pramo is measured once as it
# starts by default and once with the collection list (yes_spis) shown. Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${1:-build-release}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plain=$work/plain
listed=$work/listed
mkdir -p "$plain" "$listed"
chmod 700 "$plain" "$listed"
# The collection list shown, with a few entries in it.
printf 'yes_spis|true|\r\n' >"$listed/Sett"
for i in 1 2 3 4 5; do
  printf 'Группа|Сборник %s|%s/c%s|\r\n' "$i" "$work" "$i"
done >"$listed/SpisS.txt"

once() { # home title program
  PRAMO_HOME=$1 XDG_RUNTIME_DIR=$1 "$build/bench/window_poll" "$2" 1500 "$3"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

p="" l="" b=""
for _ in $(seq "$runs"); do
  p+=$(once "$plain" "Данные" "$build/src/app/pramo")$'\n'
  b+=$(once "$plain" "Bare" "$build/bench/bare_window")$'\n'
  l+=$(once "$listed" "Данные" "$build/src/app/pramo")$'\n'
done

report() { # name samples; sets t and r
  t=$(printf '%s' "$2" | cut -d' ' -f1 | median)
  r=$(printf '%s' "$2" | cut -d' ' -f2 | median)
  printf '%-22s start %4s ms, idle RSS %6s kB (median of %s)\n' "$1:" "$t" "$r" "$runs"
}

report "pramo" "$p"; pt=$t pr=$r
report "pramo with the list" "$l"; lt=$t lr=$r
report "bare window" "$b"; bt=$t br=$r
awk -v pt="$pt" -v pr="$pr" -v lt="$lt" -v lr="$lr" -v bt="$bt" -v br="$br" 'BEGIN {
  printf "ratio to the bare window: start %.2f, memory %.2f; with the list: start %.2f, memory %.2f\n",
         pt / bt, pr / br, lt / bt, lr / br
}'
