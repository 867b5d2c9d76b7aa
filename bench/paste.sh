#!/usr/bin/env bash
# Pasting 10 MB of plain text into a plain-text node, the text on the clipboard of another program
# (xclip), under Xvfb: from the paste to the text all in and the window idle, with the longest
# time the event loop stood still meanwhile, against xclip -o taking the same text off the
# clipboard; the two in turn RUNS times, the ratio pair by pair: min / median / max.
# Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/paste.sh [BUILD_DIR] [RUNS]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-9}
files=$build/bench/bench_files
if ! command -v xclip >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends xclip >/dev/null
fi
work=$(mktemp -d)
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
chmod 700 "$work" "$runtime"
owner=""
trap '[ -n "$owner" ] && kill "$owner"; rm -rf "$work" "$runtime"' EXIT

# A collection with one plain-text node, never saved, and the text the node's files are made of.
mkdir -p "$work/c/Res" "$work/home"
printf 'R|0|Раздел|0|\r\nP|1|Заметка|2|MS@\r\n' >"$work/c/SpisTree.txt"
"$files" plain "$work/node" $((10 * 1024 * 1024))
tail -n +2 "$work/node" | tr -d '\r' >"$work/text"
characters=$(LC_ALL=C.UTF-8 wc -m <"$work/text")
xclip -quiet -i -selection clipboard "$work/text" >/dev/null 2>&1 &
owner=$!
sleep 0.5

stats() { sort -g | awk '{a[NR]=$1} END {printf "%.2f / %.2f / %.2f", a[1], a[int((NR+1)/2)], a[NR]}'; }
pastes="" blocks="" takes="" ratios=""
for _ in $(seq "$runs"); do
  read -r p b < <(PRAMO_HOME=$work/home XDG_RUNTIME_DIR=$runtime "$build/bench/paste_to_idle" "$work/c")
  x=$("$files" run xclip -o -selection clipboard | cut -d' ' -f1)
  pastes+="$(awk -v v="$p" 'BEGIN {print v / 1000}')"$'\n'
  blocks+="$(awk -v v="$b" 'BEGIN {print v / 1000}')"$'\n'
  takes+="$(awk -v v="$x" 'BEGIN {print v / 1000}')"$'\n'
  ratios+="$(awk -v p="$p" -v x="$x" 'BEGIN {print p / x}')"$'\n'
done
echo "paste of $(($(stat -c %s "$work/text") / 1024 / 1024)) MiB ($characters characters), min / median / max of $runs:"
echo "  paste to idle:  $(printf '%s' "$pastes" | stats) ms; xclip -o $(printf '%s' "$takes" | stats) ms"
echo "  ratio (target <= 4): $(printf '%s' "$ratios" | stats)"
echo "  longest block of the event loop (target <= 50): $(printf '%s' "$blocks" | stats) ms"
