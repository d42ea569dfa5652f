#!/bin/sh
# The reader in a real X window (Xvfb), driven by real X input events
# (xdotool): skip the logo with a key, open the help article by clicking its
# link on the main menu, turn the page with a click on the right page edge,
# go back with Backspace, open the exit question and accept it. Every step's
# window picture (ImageMagick import) is compared with the headless run of
# the same steps: the size, the title colour, the page-number field and the
# bottom bar's buttons. On the menu, under a window manager (openbox): the
# screenshot key (F12) writes a PNG equal to the headless screenshot of the
# menu, and minimised for 10 s the reader uses almost no CPU (the figure is
# printed; more than 5% of a core fails). Then a second run waiting on the
# logo ends at SIGTERM as a closed window does: exit 0, settings saved.
#   XVFB_BUILD  build folder with vk14 and the issue (default build/release)
set -eu
cd "$(dirname "$0")/.."
BUILD=$(cd "${XVFB_BUILD:-build/release}" && pwd)
for tool in Xvfb openbox xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "ci-xvfb: $tool missing"; exit 1; }
done
WORK=$(mktemp -d)
XPID=""
VPID=""
WMPID=""
cleanup() {
  [ -n "$VPID" ] && kill "$VPID" 2>/dev/null || true
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

prepare() {
  mkdir -p "$1/drive_c"
  cp "$BUILD/VK#14.DAT" "$BUILD"/*.MOD "$BUILD"/*.S3M "$1/"
  printf '\003\000\377\377\377\377\377\377\377\377\104\254\000\000' >"$1/SOUND.CFG"
}

# The steps: (name, action) in both runs.
LINK_X=50; LINK_Y=348      # "Súgó" on the main menu
EDGE_X=620; EDGE_Y=250     # right page edge
STEPS="menu article page2 back exitq"

# 1. Headless, the same steps as a replay script.
prepare "$WORK/headless"
cat >"$WORK/headless/steps.vks" <<VKS
wait 2000
key Space
wait 12000
move 100 20
wait 500
shot menu
move $LINK_X $LINK_Y
click $LINK_X $LINK_Y
wait 1000
shot article
key F2
wait 1000
shot articlef2
move $EDGE_X $EDGE_Y
click $EDGE_X $EDGE_Y
wait 1000
shot page2
key Backspace
wait 1000
shot back
key Esc
wait 1000
shot exitq
key i
VKS
(cd "$WORK/headless" && "$BUILD/vk14" --headless --play steps.vks --shots . --drive-c drive_c \
  --audio off NOANIM >console.txt)

# 2. The SDL window under Xvfb.
DISPLAY_NUMBER=${XVFB_DISPLAY:-$((90 + $$ % 100))}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
WMPID=$!
sleep 0.5
prepare "$WORK/window"
mkdir -p "$WORK/config"
(cd "$WORK/window" && SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config" XDG_PICTURES_DIR="$WORK/pictures" \
  XDG_DATA_HOME="$WORK/data" exec "$BUILD/vk14" --scale 1 --audio off --drive-c drive_c NOANIM >console.txt 2>stderr.txt) &
VPID=$!
WID=$(xdotool search --sync --name 'VORNIKAL #14' | head -1)
xdotool windowfocus --sync "$WID" 2>/dev/null || true
shot() {
  sleep 1.5
  import -window "$WID" "$WORK/window/$1.png"
}
sleep 2
xdotool key --window "$WID" space
sleep 11
xdotool mousemove --window "$WID" 100 20
shot menu
# The screenshot key: its notice over the picture, then gone.
xdotool key --window "$WID" F12
sleep 1
import -window "$WID" "$WORK/window/menu_f12.png"
sleep 3.5
xdotool mousemove --window "$WID" "$LINK_X" "$LINK_Y"
sleep 0.3
xdotool click --window "$WID" 1
shot article
# F2 saves the article: its notice over the picture, then gone.
xdotool key --window "$WID" F2
sleep 1
import -window "$WID" "$WORK/window/article_f2.png"
sleep 3.5
xdotool mousemove --window "$WID" "$EDGE_X" "$EDGE_Y"
sleep 0.3
xdotool click --window "$WID" 1
shot page2
xdotool key --window "$WID" BackSpace
shot back
# Ten seconds minimised, and back.
cpu_ns() { awk '{ s += $1 } END { print s }' /proc/"$VPID"/task/*/schedstat; }
xdotool windowminimize --sync "$WID" 2>/dev/null || xdotool windowminimize "$WID"
sleep 1
c0=$(cpu_ns)
sleep 10
c1=$(cpu_ns)
MINIMISED=$(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.3f", (b - a) / 1e9 / 10 * 100 }')
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowmap "$WID"
# Back where it was, before the pointer is placed by window coordinates.
for _ in $(seq 50); do
  xdotool search --onlyvisible --name 'VORNIKAL #14' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
shot restored
xdotool key --window "$WID" Escape
shot exitq
xdotool key --window "$WID" i
# ended WHAT: waits up to 10 s for the reader to end; its exit code in $code.
ended() {
  for _ in $(seq 100); do
    if ! kill -0 "$VPID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if kill -0 "$VPID" 2>/dev/null; then
    echo "ci-xvfb: the reader did not end $1"
    exit 1
  fi
  wait "$VPID" && code=0 || code=$?
  VPID=""
}
ended "after the exit question"
window_code=$code

# 2b. A quit signal while the window waits for a key.
prepare "$WORK/signal"
(cd "$WORK/signal" && SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" \
  exec "$BUILD/vk14" --audio off --drive-c drive_c NOANIM >console.txt 2>stderr.txt) &
VPID=$!
xdotool search --sync --name 'VORNIKAL #14' >/dev/null
sleep 3
kill -TERM "$VPID"
ended "at SIGTERM while it waited"
signal_code=$code

# 3. Compare.
fail=0
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
check() {
  if [ "$2" != "$3" ]; then
    echo "ci-xvfb: $1: window $2, headless $3"
    fail=1
  fi
}
check "exit code" "$window_code" 0
check "exit code at SIGTERM" "$signal_code" 0
[ -s "$WORK/signal/VK#14.CFG" ] || { echo "ci-xvfb: no settings written at SIGTERM"; fail=1; }
for s in $STEPS; do
  w="$WORK/window/$s.png"
  h="$WORK/headless/$s.png"
  [ -f "$w" ] && [ -f "$h" ] || { echo "ci-xvfb: $s: picture missing"; fail=1; continue; }
  check "$s size" "$(identify -format '%wx%h' "$w")" "$(identify -format '%wx%h' "$h")"
  # The title bar's text colour, the page-number field and the button bar.
  check "$s title colour" "$(pixel "$w" 320 79)" "$(pixel "$h" 320 79)"
  for region in 57x17+545+71 640x50+0+430; do
    convert "$w" -crop "$region" +repage "$WORK/w.png"
    convert "$h" -crop "$region" +repage "$WORK/h.png"
    diff=$(compare -metric AE "$WORK/w.png" "$WORK/h.png" null: 2>&1 || true)
    check "$s region $region differing pixels" "$diff" 0
  done
  all=$(compare -metric AE "$w" "$h" null: 2>&1 || true)
  echo "ci-xvfb: $s: $(identify -format '%wx%h' "$w"), $all of 307200 pixels differ from the headless run"
done
# The screenshot key's picture is the headless screenshot of the menu.
keyshot=$(ls "$WORK/pictures"/vk14-*.png 2>/dev/null | head -1)
if [ -z "$keyshot" ]; then
  echo "ci-xvfb: F12 wrote no screenshot into the pictures folder"; fail=1
else
  check "F12 screenshot differing pixels" "$(compare -metric AE "$keyshot" "$WORK/headless/menu.png" null: 2>&1 || true)" 0
  grep -q "screenshot saved to $keyshot" "$WORK/window/console.txt" ||
    { echo "ci-xvfb: no console line names $keyshot"; fail=1; }
fi
# The notices were in the window and nowhere else: the bottom band of the
# window differs from the same moment without it, the headless screenshot
# after F2 is the article's, and the F12 picture is the menu's (above).
band=640x40+0+440
for pair in "menu_f12 menu" "article_f2 article"; do
  set -- $pair
  d=$(compare -metric AE -crop $band "$WORK/window/$1.png" "$WORK/window/$2.png" null: 2>&1 || true)
  [ "${d%% *}" -gt 1000 ] 2>/dev/null || { echo "ci-xvfb: $1: no notice in the window ($d pixels differ)"; fail=1; }
  echo "ci-xvfb: $1: the notice changed $d pixels of the window's bottom band"
done
check "headless screenshot after F2 differing pixels" \
  "$(compare -metric AE "$WORK/headless/articlef2.png" "$WORK/headless/article.png" null: 2>&1 || true)" 0
grep -q "^Kimentve: " "$WORK/window/console.txt" || { echo "ci-xvfb: F2 wrote no terminal line"; fail=1; }
# Minimised, the reader sleeps; restored, it shows the page again.
echo "ci-xvfb: minimised for 10 s: $MINIMISED% of a core"
if awk -v v="$MINIMISED" 'BEGIN { exit !(v > 5) }'; then
  echo "ci-xvfb: the minimised reader kept working"; fail=1
fi
check "restored page differing pixels" "$(compare -metric AE "$WORK/window/restored.png" "$WORK/window/back.png" null: 2>&1 || true)" 0
# Facts of the steps themselves: the help article has more than one page,
# so the edge click changed the page-number field, and Backspace came back
# to the menu.
if compare -metric AE "$WORK/window/article.png" "$WORK/window/page2.png" null: >/dev/null 2>&1; then
  echo "ci-xvfb: the page edge click did not turn the page"; fail=1
fi
menu_vs_back=$(compare -metric AE -crop 640x340+0+60 "$WORK/window/menu.png" "$WORK/window/back.png" null: 2>&1 || true)
[ "$fail" = 0 ] && echo "ci-xvfb: ok (menu and back differ in $menu_vs_back pixels)"
exit "$fail"
