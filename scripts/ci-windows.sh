#!/bin/sh
# The Windows build and its checks under Wine: builds vk14.exe and the zip
# (scripts/build-windows.sh), then
#  1. the OS layer's own tests, built for Windows, run under Wine;
#  2. the whole-program tests drive vk14.exe through Wine (the Linux test
#     binary with VK14_TEST_RUNNER=wine), but for the few that test what
#     only a POSIX system has (listed below with the reason);
#  3. one session with screenshots, an export, a bookmark, the music as WAV
#     and a KIMENT run give byte-identical files from vk14.exe and the Linux
#     reader;
#  4. the zip unpacked into a folder whose name is not ASCII and started
#     there, from its own folder: the user's files go to
#     %APPDATA%\vornikal14, the unpacked folder stays as it was;
#  5. the installer, silent: the reader in the user's programs folder with a
#     Start-menu entry, started from there it keeps nothing there, and the
#     uninstaller takes it all away but the user's files;
#  6. the reader in a Wine window under Xvfb + openbox reaches the menu (its
#     picture is kept as build/windows/wine-menu.png and compared with the
#     headless menu), a second reader of the same folder ends with 75
#     touching nothing, and the exit question ends the window with exit 0
#     and the settings saved.
#   WIN_BUILD  the native build whose test binary drives vk14.exe (default
#              build/release, built when missing)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
sh scripts/build-windows.sh
NATIVE=${WIN_BUILD:-build/release}
if [ ! -x "$NATIVE/vk14_tests" ]; then
  cmake --preset release
  cmake --build --preset release
  NATIVE=build/release
fi
NATIVE=$(cd "$NATIVE" && pwd)
OUT="$ROOT/build/windows"
EXE="$OUT/vk14.exe"
for tool in wine Xvfb openbox xdotool import compare convert python3; do
  command -v "$tool" >/dev/null || { echo "ci-windows: $tool missing"; exit 1; }
done

# One Wine prefix per Wine version, made once (wineboot takes a few seconds).
WINE_VERSION=$(dpkg-query -W -f='${Version}' wine64)
export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/vk14-win/wine-$WINE_VERSION"
export WINEDEBUG=-all
# No Mono or Gecko installers asked for.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
APPDATA_UNIX=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")

WORK=$(mktemp -d)
XPID=""
WMPID=""
VPID=""
cleanup() {
  [ -n "$VPID" ] && kill "$VPID" 2>/dev/null || true
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
fail=0
check() {
  if [ "$2" != "$3" ]; then
    echo "ci-windows: $1: $2, wanted $3"
    fail=1
  fi
}

# 1. The OS layer's tests.
echo "ci-windows: OS layer tests under Wine"
(cd "$WORK" && wine "$OUT/vk14_os_tests.exe" --gtest_brief=1) || { echo "ci-windows: OS layer tests failed"; exit 1; }

# 2. The whole-program tests against vk14.exe. Left out, and why:
#  - a second reader that is a Linux process: its flock and the Windows
#    lock do not meet (step 5 runs two vk14.exe instead);
#  - symbolic links: Wine shows them to the program as the files they
#    point to (a Windows link is a reparse point, which the OS layer's own
#    tests refuse);
#  - a folder without write permission and a file of mode 000: Windows has
#    no such permission bits;
#  - `ulimit -f` and SIGKILL: a POSIX file-size limit and signal;
#  - a run in the Linux build folder (step 4 runs in the unpacked folder);
#  - a run without HOME: Windows keeps the user's folder in %APPDATA%.
POSIX_ONLY="ProofSafety.ASecondReaderOfTheIssueTouchesNothing:ProofSafety.TwoReadersOnOneFolder"
POSIX_ONLY="$POSIX_ONLY:ProofSafety.LinksNamedLikeTheFilesAreNeverWrittenThrough":HostScript.ShotsAndWavNeverWriteThroughALink
POSIX_ONLY="$POSIX_ONLY:ProofDamaged.UnwritableFolder:ProofSafety.AnUnreadableDataFileIsNotCalledMissing"
POSIX_ONLY="$POSIX_ONLY:SoundRun.AFolderThatTakesNoSoundCfgPlaysWithTheChoice"
# ulimit -f and SIGKILL reach Wine's own process, not a Windows program.
POSIX_ONLY="$POSIX_ONLY:ProofIntegrity.FirstTimeFilesAppearWholeOrNotAtAll"
POSIX_ONLY="$POSIX_ONLY:ProofIntegrity.KilledRunsLeaveNoCutOffFilesAndTheNextStartTidiesUp"
POSIX_ONLY="$POSIX_ONLY:ProofSafety.AFailedSettingsWriteKeepsTheOldSettings"
POSIX_ONLY="$POSIX_ONLY:Places.ARunInsideTheBuildFolderKeepsNothingThere"
# Without HOME and XDG_DATA_HOME: on Windows the user's folder is %APPDATA%.
POSIX_ONLY="$POSIX_ONLY:Places.WithoutAHomeTheReaderWritesNothing"
# The suites of the test files that start the reader (the others test the
# Linux build's code in-process, which the ctest stage did).
WHOLE=$(for f in $(grep -rlE 'RunReader\(|RunDemo\(|\.Run\(|RunIn\(' tests --include='*.cpp' | grep -v '/support/'); do
  grep -oE '^TEST(_F|_P)?\([A-Za-z0-9_]+,' "$f" | sed -E 's/^TEST(_F|_P)?\(//; s/,$//'
done | sort -u | sed 's/.*/*&.*/' | paste -sd: -)
echo "ci-windows: the whole-program tests against vk14.exe"
mkdir -p "$WORK/test-home/data"
(cd "$NATIVE" && VK14_TEST_RUNNER=wine VK14_TEST_READER="$EXE" XDG_DATA_HOME="$WORK/test-home/data" \
  ./vk14_tests --gtest_brief=1 --gtest_filter="$WHOLE-*Corpus.*:$POSIX_ONLY") >"$WORK/tests.log" 2>&1 ||
  { tail -n 60 "$WORK/tests.log"; echo "ci-windows: whole-program tests failed under Wine"; exit 1; }
tail -n 3 "$WORK/tests.log"

# 3. The same session on both systems, byte for byte.
prepare() {
  mkdir -p "$1/drive_c"
  cp "$NATIVE/VK#14.DAT" "$NATIVE"/*.MOD "$NATIVE"/*.S3M "$1/"
  printf '\003\000\377\377\377\377\377\377\377\377\104\254\000\000' >"$1/SOUND.CFG"
}
cat >"$WORK/session.vks" <<'VKS'
wait 2000
shot logo
key Space
wait 13000
shot menu
key Down
key Enter
wait 1000
shot article
key PgDn
wait 500
shot page2
key F2
wait 500
key Alt+3
key Backspace
wait 500
key `
wait 500
shot bookmarks
key Esc
key k
text ada
key Enter
wait 800
shot search
key F2
wait 300
key Backspace
key Backspace
key Esc
wait 800
shot exitq
key i
VKS
for side in linux windows; do
  prepare "$WORK/$side"
  if [ "$side" = linux ]; then run="$NATIVE/vk14"; else run="wine $EXE"; fi
  (cd "$WORK/$side" && $run --headless --play ../session.vks --shots . --drive-c drive_c \
    --wav music.wav --timeout 120 >console.txt 2>stderr.txt) ||
    { cat "$WORK/$side/stderr.txt"; echo "ci-windows: the $side session failed"; fail=1; }
  mkdir -p "$WORK/$side-kiment/drive_c"
  cp "$NATIVE/VK#14.DAT" "$WORK/$side-kiment/"
  (cd "$WORK/$side-kiment" && $run --headless --drive-c drive_c --audio off KIMENT >console.txt 2>&1) ||
    { echo "ci-windows: the $side KIMENT run failed"; fail=1; }
  rm -f "$WORK/$side/stderr.txt"
done
# The console names the exported file by its path on each system.
for side in linux windows; do
  sed -E 's#^(Kimentve: ).*[/\\]#\1#' "$WORK/$side/console.txt" >"$WORK/$side.console"
  mv "$WORK/$side.console" "$WORK/$side/console.txt"
done
for pair in "linux windows" "linux-kiment windows-kiment"; do
  set -- $pair
  if ! diff -r "$WORK/$1" "$WORK/$2" >"$WORK/diff.txt"; then
    cat "$WORK/diff.txt"
    echo "ci-windows: the files of $2 differ from $1"
    fail=1
  fi
done
echo "ci-windows: $(ls "$WORK/windows" | wc -l) files of the session and $(ls "$WORK/windows-kiment" | wc -l) of KIMENT equal, byte for byte"

# 4. Unpacked anywhere, started from its own folder.
PLACE="$WORK/Ödön mappája"
mkdir -p "$PLACE"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$OUT/vornikal14-win64.zip" "$PLACE"
unpacked=$(cd "$PLACE" && find . -type f -exec cksum {} + | LC_ALL=C sort)
rm -rf "$APPDATA_UNIX/vornikal14"
(cd "$PLACE/vornikal14" && wine ./vk14.exe --headless --audio off KIMENT >"$WORK/unpacked.txt" 2>&1) ||
  { cat "$WORK/unpacked.txt"; echo "ci-windows: the unpacked reader failed"; fail=1; }
check "files changed in the unpacked folder" "$(cd "$PLACE" && find . -type f -exec cksum {} + | LC_ALL=C sort)" "$unpacked"
articles=$(ls "$APPDATA_UNIX/vornikal14" 2>/dev/null | grep -c '\.TXT$' || true)
[ "$articles" -gt 10 ] || { ls -la "$APPDATA_UNIX/vornikal14" 2>&1; echo "ci-windows: KIMENT wrote $articles articles into %APPDATA%\\vornikal14"; fail=1; }
rm -rf "$APPDATA_UNIX/vornikal14"

# 5. The installer and the uninstaller.
PROGRAMS_UNIX=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")/Programs
MENU_UNIX="$APPDATA_UNIX/Microsoft/Windows/Start Menu/Programs"
INSTALLED="$PROGRAMS_UNIX/VORNIKAL 14"
rm -rf "$INSTALLED" "$APPDATA_UNIX/vornikal14"
wine "$OUT/vornikal14-win64-setup.exe" /S
wineserver -w
for f in vk14.exe "VK#14.DAT" README.txt LICENSE.txt uninstall.exe; do
  [ -f "$INSTALLED/$f" ] || { echo "ci-windows: the installer left no $f"; fail=1; }
done
[ -f "$MENU_UNIX/VORNIKAL #14.lnk" ] || { echo "ci-windows: no Start-menu entry"; fail=1; }
installed=$(cd "$INSTALLED" && find . -type f -exec cksum {} + | LC_ALL=C sort)
(cd "$INSTALLED" && wine ./vk14.exe --headless --audio off KIMENT >"$WORK/installed.txt" 2>&1) ||
  { cat "$WORK/installed.txt"; echo "ci-windows: the installed reader failed"; fail=1; }
check "files changed in the install folder" "$(cd "$INSTALLED" && find . -type f -exec cksum {} + | LC_ALL=C sort)" "$installed"
kept=$(ls "$APPDATA_UNIX/vornikal14" 2>/dev/null | wc -l)
[ "$kept" -gt 10 ] || { echo "ci-windows: the installed reader kept $kept files in %APPDATA%\\vornikal14"; fail=1; }
wine "$INSTALLED/uninstall.exe" /S
wineserver -w
[ ! -e "$INSTALLED" ] || { find "$INSTALLED"; echo "ci-windows: the uninstaller left the install folder"; fail=1; }
[ ! -e "$MENU_UNIX/VORNIKAL #14.lnk" ] || { echo "ci-windows: the uninstaller left the Start-menu entry"; fail=1; }
check "user's files after the uninstall" "$(ls "$APPDATA_UNIX/vornikal14" 2>/dev/null | wc -l)" "$kept"
rm -rf "$APPDATA_UNIX/vornikal14"

# 6. The window. Wine's own processes of this prefix, started by the
# headless runs without a display, end first: the next start brings them up
# on the Xvfb display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
DISPLAY_NUMBER=${WIN_XVFB_DISPLAY:-$((190 + $$ % 100))}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
WMPID=$!
sleep 0.5
prepare "$WORK/window"
(cd "$WORK/window" && SDL_AUDIODRIVER=dummy exec wine "$EXE" --scale 1 --audio off --drive-c drive_c NOANIM \
  >console.txt 2>stderr.txt) &
VPID=$!
WID=""
for _ in $(seq 300); do
  WID=$(xdotool search --name 'VORNIKAL #14' 2>/dev/null | head -1 || true)
  [ -n "$WID" ] && break
  sleep 0.1
done
if [ -z "$WID" ]; then
  cat "$WORK/window/stderr.txt"
  echo "ci-windows: no window of vk14.exe"
  exit 1
fi
xdotool windowfocus --sync "$WID" 2>/dev/null || true
sleep 2
xdotool key --window "$WID" space
sleep 12
xdotool mousemove --window "$WID" 100 20
sleep 1.5
import -window "$WID" "$OUT/wine-menu.png"
import -window root "$OUT/wine-desktop.png"
# A second reader of the same folder while the window reads.
listing=$(cd "$WORK/window" && find . -type f ! -name 'console.txt' ! -name 'stderr.txt' -exec cksum {} + | LC_ALL=C sort)
second=0
(cd "$WORK/window" && wine "$EXE" --headless --audio off --drive-c drive_c --timeout 60 SETUP >"$WORK/second.txt" 2>&1) ||
  second=$?
check "second reader's exit code" "$second" 75
grep -q "már nyitva van" "$WORK/second.txt" || { cat "$WORK/second.txt"; echo "ci-windows: the second reader did not say why"; fail=1; }
check "files changed by the second reader" \
  "$(cd "$WORK/window" && find . -type f ! -name 'console.txt' ! -name 'stderr.txt' -exec cksum {} + | LC_ALL=C sort)" "$listing"
xdotool key --window "$WID" Escape
sleep 1.5
xdotool key --window "$WID" i
code=""
for _ in $(seq 150); do
  if ! kill -0 "$VPID" 2>/dev/null; then
    wait "$VPID" && code=0 || code=$?
    VPID=""
    break
  fi
  sleep 0.1
done
check "window exit code" "${code:-still running}" 0
[ -s "$WORK/window/VK#14.CFG" ] || { echo "ci-windows: no settings written by the window"; fail=1; }
# The menu as the window shows it is the headless menu.
check "window picture size" "$(identify -format '%wx%h' "$OUT/wine-menu.png")" "$(identify -format '%wx%h' "$WORK/linux/menu.png")"
differ=$(compare -metric AE "$OUT/wine-menu.png" "$WORK/linux/menu.png" null: 2>&1 || true)
echo "ci-windows: the Wine window's menu: $differ of 307200 pixels differ from the headless menu (the pointer)"
if ! awk -v v="$differ" 'BEGIN { exit !(v + 0 <= 400) }'; then
  echo "ci-windows: the window does not show the menu (limit 400 pixels, the pointer's area)"; fail=1
fi
[ "$fail" = 0 ] || exit 1
echo "ci-windows: ok"
