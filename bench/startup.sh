#!/usr/bin/env bash
# Start-up time (process start to the main window being viewable, polled every 1 ms) and idle
# resident memory of pramo against a bare Qt window, under Xvfb. The programs are started in
# turn, so that a slow spell of the machine weighs on all alike, and each ratio is taken pair by
# pair; pramo is measured once as it starts by default and once with the collection list
# (yes_spis) shown. Figures are min / median / max. Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${1:-build-release}
runs=${2:-21}
work=$(mktemp -d)
# The runtime folder a desktop session gives a program is in memory, as /dev/shm is.
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$runtime"' EXIT
plain=$work/plain
listed=$work/listed
mkdir -p "$plain" "$listed"
chmod 700 "$plain" "$listed" "$runtime"
# Not a first start (which would open the example), and the default settings.
: >"$plain/Sett"
# The collection list shown, with a few entries in it.
printf 'yes_spis|true|\r\n' >"$listed/Sett"
for i in 1 2 3 4 5; do
  printf 'Группа|Сборник %s|%s/c%s|\r\n' "$i" "$work" "$i"
done >"$listed/SpisS.txt"

# The main window's title with no collection open.
title="Данные — Pramo#"
once() { # home title program: "startup_ms rss_kb"
  PRAMO_HOME=$1 XDG_RUNTIME_DIR=$runtime "$build/bench/window_poll" "$2" 500 "$3"
}
stats() { sort -g | awk '{a[NR]=$1} END {printf "%.2f / %.2f / %.2f", a[1], a[int((NR+1)/2)], a[NR]}'; }

p="" l="" b="" rp="" rl="" mp="" ml=""
for _ in $(seq "$runs"); do
  read -r pt pr < <(once "$plain" "$title" "$build/src/app/pramo")
  read -r bt br < <(once "$plain" "Bare" "$build/bench/bare_window")
  read -r lt lr < <(once "$listed" "$title" "$build/src/app/pramo")
  if [ "$pt" -lt 0 ] || [ "$bt" -lt 0 ] || [ "$lt" -lt 0 ]; then
    echo "no window titled \"$title\" or \"Bare\" came up" >&2
    exit 1
  fi
  p+="$pt"$'\n' l+="$lt"$'\n' b+="$bt"$'\n'
  rp+="$(awk -v a="$pt" -v b="$bt" 'BEGIN {print a / b}')"$'\n'
  rl+="$(awk -v a="$lt" -v b="$bt" 'BEGIN {print a / b}')"$'\n'
  mp+="$(awk -v a="$pr" -v b="$br" 'BEGIN {print a / b}')"$'\n'
  ml+="$(awk -v a="$lr" -v b="$br" 'BEGIN {print a / b}')"$'\n'
done

echo "start to a viewable window, ms, min / median / max of $runs:"
echo "  pramo               $(printf '%s' "$p" | stats)"
echo "  pramo with the list $(printf '%s' "$l" | stats)"
echo "  bare window         $(printf '%s' "$b" | stats)"
echo "ratio to the bare window (target <= 1.10):"
echo "  start               $(printf '%s' "$rp" | stats); with the list $(printf '%s' "$rl" | stats)"
echo "  idle memory         $(printf '%s' "$mp" | stats); with the list $(printf '%s' "$ml" | stats)"
