#!/usr/bin/env bash
# pramo-cli text on two big notes against unrtf --text on the same file, the two started in turn
# RUNS times and the ratio taken pair by pair: a 10 MB note as RichEdit writes it (Cyrillic as
# \'hh escapes, the format changing every few words), and a 17 MB note written by LibreOffice,
# made here from a generated HTML page by soffice --convert-to rtf (skipped where soffice is not
# installed). Figures: min / median / max of the wall time, of the throughput and of the ratio.
# Needs a Release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMO_BENCH=ON && cmake --build build-release
# Usage: bench/rtf.sh [BUILD_DIR] [RUNS] [OLD_CLI]
# With OLD_CLI (a pramo-cli of an earlier build) each note is also timed against it.
set -euo pipefail
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-9}
old=${3:-}
cli=$build/src/cli/pramo-cli
files=$build/bench/bench_files

# The yardstick comes only with the benchmark.
if ! command -v unrtf >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends unrtf >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stats() { sort -g | awk '{a[NR]=$1} END {printf "%.2f / %.2f / %.2f", a[1], a[int((NR+1)/2)], a[NR]}'; }

# compare NAME FILE TARGET YARDSTICK...: pramo-cli text FILE against YARDSTICK, in turn.
compare() {
  local name=$1 file=$2 target=$3 times="" speeds="" other="" ratios="" a b
  shift 3
  local size
  size=$(stat -c %s "$file")
  for _ in $(seq "$runs"); do
    a=$("$files" run "$cli" text "$file" | cut -d' ' -f1)
    b=$("$files" run "$@" | cut -d' ' -f1)
    times+="$(awk -v v="$a" 'BEGIN {print v / 1000}')"$'\n'
    speeds+="$(awk -v v="$a" -v s="$size" 'BEGIN {print s / v}')"$'\n'
    other+="$(awk -v v="$b" 'BEGIN {print v / 1000}')"$'\n'
    ratios+="$(awk -v a="$a" -v b="$b" 'BEGIN {print b / a}')"$'\n'
  done
  echo "$name, $(awk -v s="$size" 'BEGIN {printf "%.1f", s / 1e6}') MB, min / median / max of $runs:"
  echo "  pramo-cli text: $(printf '%s' "$times" | stats) ms; $(printf '%s' "$speeds" | stats) MB/s"
  echo "  $1: $(printf '%s' "$other" | stats) ms"
  echo "  times as fast as $1 ($target): $(printf '%s' "$ratios" | stats)"
}

"$files" rtf "$work/richedit.rtf" $((10 * 1024 * 1024))
notes=("$work/richedit.rtf")
compare "RichEdit-style note" "$work/richedit.rtf" "target >= 40, and >= 1000 MB/s" unrtf --text "$work/richedit.rtf"

if command -v soffice >/dev/null; then
  # Paragraphs of Cyrillic words, some bold, italic or coloured; LibreOffice writes each letter
  # as \uN with a fallback and each format change as a group of its own, some 4.4 bytes of RTF
  # to a byte of this page.
  LC_ALL=C awk -v bytes=3850000 'BEGIN {
    srand(7)
    n = split("а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ ы э ю я", letters, " ")
    print "<html><head><meta charset=\"utf-8\"></head><body>"
    total = 0
    while (total < bytes) {
      line = "<p>"
      for (w = 0; w < 60; w++) {
        word = ""
        for (i = 3 + int(rand() * 8); i > 0; i--) word = word letters[1 + int(rand() * n)]
        r = rand()
        if (r < 0.08) word = "<b>" word "</b>"
        else if (r < 0.14) word = "<i>" word "</i>"
        else if (r < 0.17) word = "<span style=\"color:#c00000\">" word "</span>"
        line = line word (rand() < 0.1 ? ", " : " ")
      }
      line = line "</p>"
      print line
      total += length(line)
    }
    print "</body></html>"
  }' >"$work/libreoffice.html"
  HOME=$work soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$work" \
    "$work/libreoffice.html" >/dev/null 2>&1
  notes+=("$work/libreoffice.rtf")
  compare "LibreOffice note" "$work/libreoffice.rtf" "target >= 25" unrtf --text "$work/libreoffice.rtf"
else
  echo "LibreOffice note: skipped, soffice is not installed"
fi

if [ -n "$old" ]; then
  for note in "${notes[@]}"; do
    compare "$(basename "$note" .rtf) against the earlier build" "$note" "above 1: this build is faster" \
      "$old" text "$note"
  done
fi
