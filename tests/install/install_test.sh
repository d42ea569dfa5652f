#!/bin/sh
# The install end to end: every file in its place under a temporary prefix,
# a valid desktop entry and AppStream metainfo, and the installed reader,
# started headless from an empty folder, reads the installed issue, keeps
# the user's files in the XDG folders it is given and adds or changes
# nothing in the prefix or the folder it was started in.
# Usage: install_test.sh BUILD_DIR (exit 77: a validator is missing).
set -eu
build=$1
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "install_test: $tool missing (apt-get install desktop-file-utils appstream)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vk14-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.vornikal14.Reader
for f in bin/vk14 "share/vornikal14/VK#14.DAT" "share/vornikal14/VK#14_01.MOD" \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/vk14.1.gz \
    share/doc/vornikal14/copyright share/doc/vornikal14/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  # The PNG's own width (bytes 16..19 of its header) is the folder's size.
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" = "$size" ] || fail "the ${size}px icon is $width wide"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
# The menu starts this prefix's reader, not whichever vk14 is on PATH.
grep -qx "Exec=$prefix/bin/vk14" "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry starts $(grep '^Exec=' "$prefix/share/applications/$id.desktop")"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "metainfo"; }

snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
snapshot >"$work/prefix.before"
mkdir "$work/empty" "$work/home" "$work/data"
cd "$work/empty"
reader() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/data" \
    "$prefix/bin/vk14" --headless --audio off --timeout 120 "$@"
}
# First start: the sound question (Enter), past the logo to the menu, the
# menu exported with F2, a bookmark, the window closed.
printf 'key Enter\nwait 15000\nkey Enter\nwait 1000\nkey F2\nwait 500\nkey Alt+3\nwait 300\nclose\n' >"$work/first.vks"
reader --play "$work/first.vks" >"$work/first.out" 2>&1 || { cat "$work/first.out"; fail "first run"; }
# The whole issue exported with KIMENT.
reader KIMENT >"$work/kiment.out" 2>&1 || { cat "$work/kiment.out"; fail "KIMENT run"; }

user=$work/data/vornikal14
for f in SOUND.CFG "VK#14.CFG" FOMENU.TXT ZKLOGO.PCX; do
  [ -f "$user/$f" ] || { ls -la "$user"; fail "no $f in the user's data folder"; }
done
[ "$(ls "$user" | grep -c '\.TXT$')" -gt 10 ] || fail "KIMENT wrote too few articles"
[ -z "$(ls -A "$work/empty")" ] || { ls -la "$work/empty"; fail "files written where the reader was started"; }
[ -z "$(ls -A "$work/home")" ] || { find "$work/home"; fail "files written into HOME outside XDG_DATA_HOME"; }
snapshot >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" || fail "the prefix changed"
# Started again, it finds its settings: no sound question this time.
printf 'wait 15000\nclose\n' >"$work/again.vks"
reader --play "$work/again.vks" >"$work/again.out" 2>&1 || { cat "$work/again.out"; fail "second run"; }
if grep -q "ablakban v" "$work/again.out"; then fail "asked for the sound output again"; fi
echo "install_test: ok"
