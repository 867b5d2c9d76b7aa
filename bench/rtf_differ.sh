#!/usr/bin/env bash
# Two builds of pramo-cli must print the same text for every RTF file: a faster reader reads
# nothing differently. Runs both on the RTF files given (folders are searched) and on variants of
# each, cut short, spliced with pieces of the others and sprinkled with RTF's specials, and
# prints every file whose output or exit status differs.
# Usage: bench/rtf_differ.sh OLD_CLI NEW_CLI FILE_OR_FOLDER... (default: fuzz/corpus/rtf_reader and
#        fuzz/regressions/rtf_reader)
set -euo pipefail
old=$1
new=$2
shift 2
[ $# -gt 0 ] || set -- fuzz/corpus/rtf_reader fuzz/regressions/rtf_reader
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t inputs < <(find "$@" -type f | sort)
# The variants are the same on every run: the same seed, the same files in the same order.
perl -e '
  use strict;
  my ($out, @files) = @ARGV;
  srand(20270103);
  my @data = map { local $/; open(my $f, "<:raw", $_) or die "$_: $!"; my $d = <$f>; $d } @files;
  my @specials = ("\\", "{", "}", "\\\x27", "\\\x27e", "\\u", "\\u-", "\\uc0 ", "\\uc2 ", "\\u1085 ", "\\u55357\\u56832",
                  "\\bin3 ", "\\*", "\\par", "\\cell", "\\row", "\\f1 ", "\\\x27e0", "\\\x27c0\\\x27e0", "\r\n", "\t", "\0", " ");
  my $n = 0;
  my $put = sub { open(my $f, ">:raw", sprintf("%s/%05d.rtf", $out, $n++)) or die; print $f $_[0]; };
  for my $d (@data) {
    my $len = length $d;
    $put->($d);
    for my $i (1 .. 12) { $put->(substr($d, 0, int($len * $i / 13))); }
    for (1 .. 24) {
      my $o = $data[int(rand(@data))];
      my $at = int(rand($len + 1));
      my $from = int(rand(length($o) + 1));
      $put->(substr($d, 0, $at) . substr($o, $from, int(rand(400))) . substr($d, $at + int(rand(200))));
    }
    for (1 .. 24) {
      my $v = $d;
      for (1 .. 1 + int(rand(6))) {
        my $at = int(rand(length($v) + 1));
        substr($v, $at, int(rand(3)), $specials[int(rand(@specials))]);
      }
      $put->($v);
    }
  }
' "$work" "${inputs[@]}"

differ=0
count=0
for f in "$work"/*.rtf; do
  count=$((count + 1))
  a=$("$old" text "$f" 2>&1 | md5sum; echo "${PIPESTATUS[0]}")
  b=$("$new" text "$f" 2>&1 | md5sum; echo "${PIPESTATUS[0]}")
  if [ "$a" != "$b" ]; then
    differ=$((differ + 1))
    mkdir -p /tmp/rtf-differ
    cp "$f" /tmp/rtf-differ/
    echo "differs: /tmp/rtf-differ/$(basename "$f")"
  fi
done
echo "$count files from ${#inputs[@]} inputs; $differ differ"
[ "$differ" -eq 0 ]
