#!/bin/sh
# The packages as their ecosystems check them: the .deb that cpack makes
# from the release build passes lintian with no error or warning, the
# AppStream metainfo passes appstream-util and appstreamcli --pedantic (no
# error, warning or info; a pedantic note is printed), and the desktop entry
# installed under a prefix is valid and starts the reader of that prefix.
#   PACKAGES_BUILD  the build folder (default build/release, built when missing)
set -eu
cd "$(dirname "$0")/.."
BUILD=${PACKAGES_BUILD:-build/release}
if [ ! -x "$BUILD/vk14" ]; then
  cmake --preset release
  cmake --build --preset release
  BUILD=build/release
fi
BUILD=$(cd "$BUILD" && pwd)
for tool in lintian appstream-util appstreamcli desktop-file-validate cpack; do
  command -v "$tool" >/dev/null || { echo "ci-packages: $tool missing"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail=0

(cd "$BUILD" && cpack -G DEB -B "$WORK/deb") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; exit 1; }
deb=$(ls "$WORK"/deb/*.deb)
lintian --tag-display-limit 0 "$deb" >"$WORK/lintian.txt" 2>&1 || true
echo "ci-packages: lintian $(basename "$deb"):"
grep -E '^[EWIP]: ' "$WORK/lintian.txt" || echo "  (no tags)"
if grep -qE '^[EW]: ' "$WORK/lintian.txt"; then echo "ci-packages: lintian found errors or warnings"; fail=1; fi

id=io.github.vornikal14.Reader
metainfo="$BUILD/dist/$id.metainfo.xml"
appstream-util validate --nonet "$metainfo" || { echo "ci-packages: appstream-util refuses the metainfo"; fail=1; }
appstreamcli validate --pedantic --no-net "$metainfo" >"$WORK/appstream.txt" 2>&1 || fail=1
cat "$WORK/appstream.txt"
if grep -qE '^[EWI]: ' "$WORK/appstream.txt"; then echo "ci-packages: appstreamcli found issues"; fail=1; fi

# Installed under a prefix with a space in it, the menu starts that prefix's reader.
prefix="$WORK/my prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || { echo "ci-packages: the desktop entry is not valid"; fail=1; }
exec_line=$(grep '^Exec=' "$entry")
if [ "$exec_line" != "Exec=\"$prefix/bin/vk14\"" ]; then
  echo "ci-packages: the desktop entry says $exec_line, not the reader of $prefix"; fail=1
fi
[ "$fail" = 0 ] || exit 1
echo "ci-packages: ok"
