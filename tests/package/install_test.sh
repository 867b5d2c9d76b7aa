#!/usr/bin/env bash
# cmake --install into a throwaway prefix: every file in its place, the menu entry and the AppStream
# data pass their validators, and the installed program, started from another folder, finds its
# example in share/pramo. Exit 77 (skipped) only where a validator is missing.
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
module_dir=$(sed -n 's/^PRAMO_MODULE_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
for f in bin/pramo bin/pramo-cli "$module_dir/pramo-cups.so" "$module_dir/pramo-help.so" share/pramo/Краткое.pdf share/pramo/Описание.pdf \
         share/pramo/Guide.pdf share/pramo/Description.pdf share/pramo/English.lang \
         share/pramo/examples/Пример/SpisTree.txt share/pramo/examples/Example/SpisTree.txt \
         share/applications/org.pramo.Pramo.desktop \
         share/metainfo/org.pramo.Pramo.metainfo.xml share/icons/hicolor/scalable/apps/org.pramo.Pramo.svg \
         share/doc/pramo/copyright share/doc/pramo/changelog.Debian.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# Each PNG of the icon theme is as large as its folder says (the width and height of its header).
for size in 16 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/org.pramo.Pramo.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$share/applications/org.pramo.Pramo.desktop" || fail "desktop-file-validate"
metainfo=$share/metainfo/org.pramo.Pramo.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# What a software centre shows beside the name: the licence, the developer, the release of this
# build with its day, and the content rating.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
for element in '<project_license>GPL-3.0-or-later</project_license>' '<developer_name>Pramo# developers</developer_name>' \
               "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\">" '<content_rating type="oars-1.1"'; do
  grep -Eq "$element" "$metainfo" || fail "the AppStream data lacks $element"
done

# grep reads the help whole: with -q it could leave early and pramo-cli end on SIGPIPE.
(cd / && "$prefix/bin/pramo-cli" --help | grep "pramo-cli" >/dev/null) || fail "the installed pramo-cli --help"

# A first start of the installed program with an empty program folder, from the root folder:
# the example comes from the prefix. Once the list file names the copy, the program is ended.
home=$work/home
runtime=$work/runtime
mkdir -m 700 "$runtime"
(cd / && exec env PRAMO_HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$prefix/bin/pramo") &
pid=$!
for _ in $(seq 600); do
  grep -q "Пример" "$home/SpisS.txt" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || fail "the installed program ended at its first start"
  sleep 0.1
done
grep -q "Пример" "$home/SpisS.txt" 2>/dev/null || fail "the installed program did not list the example"
stop
diff -r "$share/pramo/examples/Пример" "$home/DataA/Пример" || fail "the copied example differs from the installed one"
echo "installed into $prefix: files, validators, pramo-cli and the first start all right"
