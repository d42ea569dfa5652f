#!/bin/sh
# A short whole-program headless run of the demo issue under valgrind's
# memcheck (opening, menu, article, pages, help, bookmarks, search, exit),
# once with the XMS copy and once from the data file: no memory error, no
# definite leak.
#   VALGRIND_BUILD  build folder with vk14 and the issue (default build/release)
set -eu
cd "$(dirname "$0")/.."
BUILD=$(cd "${VALGRIND_BUILD:-build/release}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir -p "$WORK/drive_c"
cp "$BUILD/VK#14.DAT" "$BUILD"/*.MOD "$BUILD"/*.S3M "$WORK/"
printf '\003\000\377\377\377\377\377\377\377\377\104\254\000\000' >"$WORK/SOUND.CFG"
cat >"$WORK/session.vks" <<'VKS'
wait 15000
key Home
wait 1000
key PgDn
key Down
key Enter
wait 200
key PgDn
key End
key Home
key Backspace
key F1
wait 200
key PgDn
key Backspace
key Alt+1
key `
wait 200
key Backspace
key k
text ada
key Enter
wait 500
key Enter
wait 200
key Backspace
key Backspace
key F2
wait 300
click 620 250
click 20 250
key Esc
wait 200
key i
VKS
status=0
for mode in XMS NOXMS; do
  cp "$BUILD/VK#14.DAT" "$WORK/"
  if (cd "$WORK" && valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
        --show-leak-kinds=definite "$BUILD/vk14" --headless --play session.vks --shots . --drive-c drive_c \
        --wav "$WORK/music.wav" $([ "$mode" = NOXMS ] && echo NOXMS) >"$WORK/console-$mode.txt" 2>"$WORK/valgrind-$mode.txt"); then
    echo "ci-valgrind: $mode: no errors"
  else
    echo "ci-valgrind: $mode: exit code $?"
    cat "$WORK/valgrind-$mode.txt"
    status=1
  fi
done
exit "$status"
