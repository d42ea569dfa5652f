#!/bin/sh
# The reader as a desktop user meets it: a real X window (Xvfb with openbox)
# and a PulseAudio server of the test's own with five outputs (null sinks).
#  1. Sound outputs by name: the set-up dialog scrolls to the fifth output,
#     which plays; after the second output is removed the fifth still plays
#     (pactl shows the music's stream on it); after the fifth is removed too
#     the default plays and one line says so.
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

[ "$fail" = 0 ] && echo "ci-desktop: ok"
exit "$fail"
