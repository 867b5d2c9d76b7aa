#!/usr/bin/env bash
# cpack -G DEB; lintian finds neither an error nor a warning in the package; it installs into a
# throwaway dpkg root and is removed from it without a trace, and pramo-cli starts from there.
# Exit 77 (skipped) only where a packaging tool is missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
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

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(dpkg-deb -f "$deb" Package)" = pramo ] || fail "the package is not named pramo"
version=$(cache CMAKE_PROJECT_VERSION)-1
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"
# The maintainer given when the build was configured.
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$(cache PRAMO_PACKAGE_MAINTAINER)" ] \
  || fail "the package names $(dpkg-deb -f "$deb" Maintainer) as its maintainer"
# Nothing runs at install or remove: a package with a postrm stays in state rc after a remove.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$|triggers$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
depends=$(dpkg-deb -f "$deb" Depends)
# libcups2 for the print service's module, which the program loads when printing is first used.
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libcups2 libhunspell-1.7-0 libc6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# The help opens in the desktop's PDF viewer where there is one.
grep -q "pdf-viewer" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends names no PDF viewer"
# Spelling wants the dictionaries it looks for.
for dictionary in hunspell-ru hunspell-en-us; do
  grep -q "$dictionary" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks $dictionary"
done
# Neither program uses Qt Network, so the package does not pull it in.
grep -Eq "(^|, )libqt6network6( |,|$)" <<<"$depends" && fail "Depends names libqt6network6: $depends"

dpkg -x "$deb" "$work/root"
for f in usr/bin/pramo "usr/$(cache PRAMO_MODULE_DIR)/pramo-cups.so" "usr/$(cache PRAMO_MODULE_DIR)/pramo-help.so" \
         usr/share/pramo/Краткое.pdf \
         usr/share/pramo/examples/Пример/SpisTree.txt usr/share/applications/org.pramo.Pramo.desktop \
         usr/share/metainfo/org.pramo.Pramo.metainfo.xml usr/share/man/man1/pramo.1.gz \
         usr/share/man/man1/pramo-cli.1.gz usr/share/bash-completion/completions/pramo-cli \
         "usr/$(cache PRAMO_ZSH_COMPLETION_DIR)/_pramo-cli" usr/share/doc/pramo/copyright \
         usr/share/doc/pramo/changelog.Debian.gz; do
  [ -f "$work/root/$f" ] || fail "$f is not in the package"
done
zcat "$work/root/usr/share/doc/pramo/changelog.Debian.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog is not of $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$(cache PRAMO_PACKAGE_MAINTAINER)" ] \
  || fail "the changelog is not signed by the package's maintainer"

# lintian as a packager runs it, with the informational tags shown too: no error, no warning, and
# none of the hardening it can see missing. (Of the checked libc calls it finds none in either
# build: the optimised one proves every call it makes safe when it compiles it.)
lintian --display-info --fail-on none "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian did not run"; }
grep -v '^running with root privileges' "$work/lintian.log" >"$work/tags" || true
if grep -Eq '^[EW]: |hardening-no-(pie|relro|bindnow)' "$work/tags"; then
  cat "$work/tags"
  fail "lintian"
fi

# Installed into a dpkg database of its own (the dependencies are the system's), then removed:
# nothing of it is left, neither files nor a package state.
root=$work/dpkg
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' pramo)" = "ii " ] || fail "pramo is not installed"
[ -x "$root/usr/bin/pramo" ] || fail "dpkg did not install usr/bin/pramo"
dpkg --root="$root" --log=/dev/null --force-not-root -r pramo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
state=$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' pramo 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = "un " ] || fail "after a remove pramo is in state \"$state\""
left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "the remove left $left"
# grep reads the help whole: with -q it could leave early and pramo-cli end on SIGPIPE.
(cd / && "$work/root/usr/bin/pramo-cli" --help | grep "pramo-cli" >/dev/null) || fail "pramo-cli --help from the unpacked package"
echo "$(basename "$deb"): Depends: $depends"
