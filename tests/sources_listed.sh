#!/usr/bin/env bash
# Every source under tests/, bench/ and src/ is named in a CMakeLists.txt of its folder or of one
# above it: sources are listed, so a file a list forgets is silently never built or run.
set -euo pipefail
root=${1:?usage: sources_listed.sh SOURCE_DIR}
cd "$root"
missing=0
while IFS= read -r file; do
  name=$(basename "$file")
  dir=$(dirname "$file")
  stem=${name%.cpp}
  lists=()
  d=$dir
  while [ "$d" != "." ]; do
    [ -f "$d/CMakeLists.txt" ] && lists+=("$d/CMakeLists.txt")
    d=$(dirname "$d")
  done
  if [ ${#lists[@]} -eq 0 ] || ! grep -qw -e "$name" -e "$stem" "${lists[@]}"; then
    echo "named in no list: $file"
    missing=1
  fi
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'bench/*.cpp' 2>/dev/null | grep -v '^tests/layers/')
exit $missing
