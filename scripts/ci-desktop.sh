#!/bin/sh
# The reader as a desktop user meets it: a real X window (Xvfb with openbox)
# and a PulseAudio server of the test's own with five outputs (null sinks).
#  1. Sound outputs by name: the set-up dialog scrolls to the fifth output,
#     which plays; after the second output is removed the fifth still plays
#     (pactl shows the music's stream on it); after the fifth is removed too
#     the default plays and one line says so.
#  2. The window's size is remembered: resized, closed, opened again at
#     that size.
#  3. Sharp at every size: on the main menu at 1.43x (the window a 1024x768
#     desktop opens) and at 1.9x, the share of blended pixels that are one
#     pixel wide across their edge is at least that at 2.5x (the colours of
#     the exact 2x window are the pure ones).
#  4. Two windows of an installed issue (read-only, the user's files in
#     XDG_DATA_HOME): a bookmark set in each, the first closed, then the
#     second: both bookmarks are in the settings file.
# Every reader gets its own folder, its user state in the test's folder
# (XDG_DATA_HOME), and is ended by its own process id.
#   XVFB_BUILD  build folder with vk14 and the issue (default build/release)
set -eu
cd "$(dirname "$0")/.."
BUILD=$(cd "${XVFB_BUILD:-build/release}" && pwd)
for tool in Xvfb openbox xdotool import compare convert pulseaudio pactl python3; do
  command -v "$tool" >/dev/null || { echo "ci-desktop: $tool missing"; exit 1; }
done
WORK=$(mktemp -d)
PIDS=""
cleanup() {
  for pid in $PIDS; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
fail=0
bad() {
  echo "ci-desktop: $*"
  fail=1
}

# The display and the sound server.
DISPLAY_NUMBER=${XVFB_DISPLAY:-$((300 + $$ % 100))}
Xvfb ":$DISPLAY_NUMBER" -screen 0 2048x1536x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS="$PIDS $!"
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
PIDS="$PIDS $!"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_HOME="$WORK/data"
export XDG_CONFIG_HOME="$WORK/config"
export XDG_PICTURES_DIR="$WORK/pictures"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix --use-pid-file=no \
  >"$WORK/pulse.log" 2>&1 &
PIDS="$PIDS $!"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
for i in 1 2 3 4 5; do
  eval "SINK_MODULE_$i=$(pactl load-module module-null-sink sink_name="vk_out_$i" \
    sink_properties=device.description="Kimenet_$i")"
done
pactl set-default-sink vk_out_1
sleep 0.5

prepare() {
  mkdir -p "$1/drive_c"
  cp "$BUILD/VK#14.DAT" "$BUILD"/*.MOD "$BUILD"/*.S3M "$1/"
}

# start FOLDER ARGS...: a reader in FOLDER; its id in $VPID, its window's in $WID.
start() {
  folder=$1
  shift
  (cd "$folder" && SDL_AUDIODRIVER=pulseaudio exec "$BUILD/vk14" --drive-c drive_c "$@" \
    >>console.txt 2>>stderr.txt) &
  VPID=$!
  PIDS="$PIDS $VPID"
  WID=""
  for _ in $(seq 100); do
    WID=$(xdotool search --pid "$VPID" --name 'VORNIKAL #14' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || bad "no window for $folder"
}

# stop: ends the reader as a closed window does and waits for it.
stop() {
  kill -TERM "$VPID" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$VPID" 2>/dev/null || break; sleep 0.1; done
  wait "$VPID" 2>/dev/null || true
}

# The sink that the reader's stream plays on, by name ("" when none).
playing_on() {
  index=""
  for _ in $(seq 50); do
    index=$(pactl list sink-inputs | awk '/^Sink Input/ { s = "" } /Sink:/ { s = $2 } /application.process.id = "'"$VPID"'"/ { print s }' | head -1)
    [ -n "$index" ] && break
    sleep 0.1
  done
  [ -n "$index" ] && pactl list short sinks | awk -v i="$index" '$1 == i { print $2 }'
}

# 1. Sound outputs by name.
S="$WORK/sound"
prepare "$S"
start "$S" NOANIM
sleep 2
xdotool key --window "$WID" Right Right Right Right
sleep 0.5
import -window "$WID" "$WORK/dialog.png"
xdotool key --window "$WID" Return
on=$(playing_on)
[ "$on" = vk_out_5 ] || bad "the fifth output chosen, the music plays on '$on'"
stop
grep -qx "sound-output=Kimenet_5" "$XDG_DATA_HOME/vornikal14/reader.state" ||
  bad "the chosen output's name is not kept: $(cat "$XDG_DATA_HOME/vornikal14/reader.state" 2>/dev/null)"
[ "$(od -An -tx1 "$S/SOUND.CFG" | tr -d ' \n')" = "0300ffffffffffffffff44ac0000" ] ||
  bad "SOUND.CFG is not the library's seven values: $(od -An -tx1 "$S/SOUND.CFG")"
pactl unload-module "$SINK_MODULE_2"
start "$S" NOANIM
on=$(playing_on)
[ "$on" = vk_out_5 ] || bad "after the second output went, the music plays on '$on', not the fifth"
stop
pactl unload-module "$SINK_MODULE_5"
start "$S" NOANIM
on=$(playing_on)
[ "$on" = vk_out_1 ] || bad "the named output gone, the music plays on '$on', not the default"
stop
notice="A választott hangkimenet nincs meg: Kimenet_5 - az alapértelmezett szól."
[ "$(grep -c "$notice" "$S/console.txt" || true)" = 1 ] || bad "no notice (or more than one) of the missing output"
echo "ci-desktop: sound outputs by name checked"

# 2. The window's size, remembered.
start "$S" NOANIM NOSOUND
xdotool windowsize --sync "$WID" 1000 750 2>/dev/null || xdotool windowsize "$WID" 1000 750
sleep 1
stop
grep -qx "window=1000x750" "$XDG_DATA_HOME/vornikal14/reader.state" ||
  bad "the window's size is not kept: $(cat "$XDG_DATA_HOME/vornikal14/reader.state")"
start "$S" NOANIM NOSOUND
sleep 1
size=$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ { print $2 }')
[ "$size" = 1000x750 ] || bad "the window opened at $size, not at the 1000x750 it was left at"
echo "ci-desktop: the window opened again at $size"

# 3. Sharp at every size: the menu at each window size.
xdotool key --window "$WID" space
sleep 4
xdotool mousemove --window "$WID" 5 5
for size in 1280x960 916x687 1224x918 1600x1200; do
  xdotool windowsize --sync "$WID" "${size%x*}" "${size#*x}" 2>/dev/null ||
    xdotool windowsize "$WID" "${size%x*}" "${size#*x}"
  sleep 1
  import -window "$WID" "$WORK/menu-$size.png"
done
stop
python3 - "$WORK" <<'PY' || fail=1
import subprocess, sys
work = sys.argv[1]

def pixels(name):
    size = subprocess.run(["identify", "-format", "%w %h", name], capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", name, "-depth", "8", "rgb:-"], capture_output=True).stdout
    return w, h, [raw[i:i + 3] for i in range(0, len(raw), 3)]

_, _, exact = pixels(f"{work}/menu-1280x960.png")
pure = set(exact)

def share(size):
    w, h, p = pixels(f"{work}/menu-{size}.png")
    if f"{w}x{h}" != size:
        print(f"ci-desktop: the window is {w}x{h}, not {size}")
        return None
    blended = [c not in pure for c in p]
    def runs(lines, length, at):
        # Each blended pixel's run length along lines of the given length.
        out = [0] * len(p)
        for line in range(lines):
            i = 0
            while i < length:
                if not blended[at(line, i)]:
                    i += 1
                    continue
                e = i
                while e < length and blended[at(line, e)]:
                    e += 1
                for k in range(i, e):
                    out[at(line, k)] = e - i
                i = e
        return out
    row = runs(h, w, lambda y, x: y * w + x)
    col = runs(w, h, lambda x, y: y * w + x)
    n = sum(blended)
    sharp = sum(1 for i in range(len(p)) if blended[i] and min(row[i], col[i]) == 1)
    return (sharp / n if n else 1.0), n

res = {s: share(s) for s in ("916x687", "1224x918", "1600x1200")}
if None in res.values():
    sys.exit(1)
for s, (v, n) in res.items():
    print(f"ci-desktop: menu at {s}: {100 * v:.1f}% of {n} blended pixels one pixel wide")
above = res["1600x1200"][0]
bad = [s for s in ("916x687", "1224x918") if res[s][0] < above]
if bad:
    print(f"ci-desktop: softer between 1x and 2x than at 2.5x: {bad}")
    sys.exit(1)
PY

# 4. Two windows of an installed issue keep both bookmarks.
mkdir -p "$WORK/elsewhere"
two() {
  (cd "$WORK/elsewhere" && SDL_AUDIODRIVER=dummy exec "$BUILD/vk14" NOANIM NOSOUND >>console.txt 2>>stderr.txt) &
  VPID=$!
  PIDS="$PIDS $VPID"
  WID=""
  for _ in $(seq 100); do
    WID=$(xdotool search --pid "$VPID" --name 'VORNIKAL #14' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || bad "no second window"
  sleep 2
  xdotool key --window "$WID" space
  sleep 4
  xdotool key --window "$WID" Return
  sleep 1.5
  xdotool key --window "$WID" "alt+$1"
  sleep 0.5
}
two 9
FIRST=$VPID
two 3
kill -TERM "$FIRST"
for _ in $(seq 100); do kill -0 "$FIRST" 2>/dev/null || break; sleep 0.1; done
stop
CFG="$XDG_DATA_HOME/vornikal14/VK#14.CFG"
if [ ! -f "$CFG" ]; then
  bad "no settings file at $CFG"
else
  for slot in 3 9; do
    length=$(od -An -tu1 -j $((2 + 77 * slot)) -N1 "$CFG" | tr -d ' ')
    [ "${length:-0}" -gt 0 ] || bad "bookmark $slot is gone after both windows closed"
  done
  echo "ci-desktop: two windows closed one after the other: bookmarks 3 and 9 both kept"
fi

[ "$fail" = 0 ] && echo "ci-desktop: ok"
exit "$fail"
