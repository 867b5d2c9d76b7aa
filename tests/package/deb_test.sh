#!/usr/bin/env bash
# cpack -G DEB, then the package is unpacked into a throwaway root with dpkg -x and pramo-cli is
# started from there. Exit 77 (skipped) only where a packaging tool is missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs dpkg-dev)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = pramo ] || fail "the package is not named pramo"
depends=$(dpkg-deb -f "$deb" Depends)
# libcups2 for the print service's module, which the program loads when printing is first used.
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libcups2 libc6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# Neither program uses Qt Network, so the package does not pull it in.
grep -Eq "(^|, )libqt6network6( |,|$)" <<<"$depends" && fail "Depends names libqt6network6: $depends"

dpkg -x "$deb" "$work/root"
for f in usr/bin/pramo usr/lib/pramo/pramo-cups.so usr/share/pramo/Краткое.pdf \
         usr/share/pramo/examples/Пример/SpisTree.txt usr/share/applications/org.pramo.Pramo.desktop \
         usr/share/metainfo/org.pramo.Pramo.metainfo.xml; do
  [ -f "$work/root/$f" ] || fail "$f is not in the package"
done
# grep reads the help whole: with -q it could leave early and pramo-cli end on SIGPIPE.
(cd / && "$work/root/usr/bin/pramo-cli" --help | grep "pramo-cli" >/dev/null) || fail "pramo-cli --help from the unpacked package"
echo "$(basename "$deb"): Depends: $depends"
