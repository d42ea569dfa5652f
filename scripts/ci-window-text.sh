#!/bin/sh
# The window's text: copying and reading aloud in a real X window (Xvfb
# with openbox, keys from xdotool). On the help page, Ctrl+C puts the page's
# text on the clipboard (read back with xclip); F8 reads it aloud through a
# speech-dispatcher started for the test, whose output module writes what
# it is given to a file instead of a sound card; PgDn then reads page 2.
# What the page says is worked out from the help page's source by the
# article format's rules. A second run without any speech service: F8 says
# so in the window (a notice over the picture, which then goes) and on the
# console, and the screen stays as it was.
#   XVFB_BUILD  build folder with vk14 and the issue (default build/release)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$(cd "${XVFB_BUILD:-build/release}" && pwd)
for tool in Xvfb openbox xdotool xclip import compare speech-dispatcher python3; do
  command -v "$tool" >/dev/null || { echo "ci-window-text: $tool missing"; exit 1; }
done
WORK=$(mktemp -d)
XPID=""
VPID=""
WMPID=""
SPID=""
cleanup() {
  [ -n "$VPID" ] && kill "$VPID" 2>/dev/null || true
  [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
  [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
fail=0
say() { echo "ci-window-text: $*"; }

# The help page's text as the reader shows it: the title, an empty line and
# the page's rows; and what is read aloud: "title, N. oldal a 4-ből." and
# the rows. Markup (the byte EFh, written as U+2229 in the sources) takes no
# cell; only columns 0..78 show.
python3 - "$ROOT/issue/text/HELP.TXT" "$WORK" <<'PY'
import sys
src, work = sys.argv[1], sys.argv[2]
lines = open(src, encoding="utf-8").read().replace("\r\n", "\n").split("\n")
if lines and lines[-1] == "":
    lines.pop()
title, body = lines[0], lines[1:]
pages = max(1, (len(body) + 17) // 18)
assert pages == 4, pages
E = "\u2229"

def shown(line):
    out, i = [], 0
    while i < len(line):
        c = line[i]
        if c != E:
            out.append(c)
            i += 1
            continue
        k = line[i + 1] if i + 1 < len(line) else ""
        if k == E or k in "012345" and k:
            i += 2
        elif k in ("'", '"') and k:
            i = line.index(k, i + 2) + 1
        else:
            i += 1
    return "".join(out)[:79].rstrip(" ")

for page in (1, 2):
    rows = [shown(l) for l in body[18 * (page - 1):18 * page]]
    while rows and rows[-1] == "":
        rows.pop()
    while rows and rows[0] == "":
        rows.pop(0)
    text = "".join(r + "\n" for r in rows)
    with open(f"{work}/page{page}.txt", "w", encoding="utf-8") as f:
        f.write(title.strip() + "\n\n" + text)
    with open(f"{work}/spoken{page}.txt", "w", encoding="utf-8") as f:
        f.write(f"{title.strip()}, {page}. oldal a 4-ből.\n" + text)
PY

# A speech service for the test alone: its only output module is the
# generic one, whose command appends the text it gets to a file.
mkdir -p "$WORK/speechd/modules" "$WORK/speechd-log"
cat >"$WORK/speechd/speechd.conf" <<EOF
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "hu"
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
cat >"$WORK/speechd/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $WORK/said.txt"
GenericMaxChunkLength 100000
GenericLanguage "hu" "hu" "utf-8"
AddVoice "hu" "MALE1" "hu"
EOF
speech-dispatcher -s -t 0 -C "$WORK/speechd" -c unix_socket -S "$WORK/speechd.sock" -L "$WORK/speechd-log" \
  >"$WORK/speechd.out" 2>&1 &
SPID=$!
for _ in $(seq 50); do [ -S "$WORK/speechd.sock" ] && break; sleep 0.1; done
[ -S "$WORK/speechd.sock" ] || { say "the speech service did not start"; cat "$WORK/speechd.out"; exit 1; }

DISPLAY_NUMBER=${XVFB_DISPLAY:-$((190 + $$ % 100))}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
WMPID=$!
sleep 0.5

# start NAME SPEECHD_ADDRESS: the reader in a window, waiting on its menu.
start() {
  mkdir -p "$WORK/$1/drive_c" "$WORK/$1/config"
  cp "$BUILD/VK#14.DAT" "$WORK/$1/"
  (cd "$WORK/$1" && SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/$1/config" SPEECHD_ADDRESS="$2" \
    exec "$BUILD/vk14" --audio off --drive-c drive_c NOSOUND NOANIM >console.txt 2>stderr.txt) &
  VPID=$!
  WID=$(xdotool search --sync --name 'VORNIKAL #14' | head -1)
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  sleep 2
  xdotool key --window "$WID" space
  sleep 3
}
stop() {
  xdotool key --window "$WID" Escape
  sleep 1
  xdotool key --window "$WID" i
  for _ in $(seq 100); do kill -0 "$VPID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$VPID" 2>/dev/null; then say "the reader did not end"; fail=1; fi
  wait "$VPID" || { say "exit code $?"; fail=1; }
  VPID=""
}
# said_since N: what the speech service was given after its first N bytes,
# the service's chunks joined and all blanks and line ends made one space.
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
said_since() { tail -c +"$(($1 + 1))" "$WORK/said.txt" 2>/dev/null | squeeze; }
said_bytes() { if [ -f "$WORK/said.txt" ]; then wc -c <"$WORK/said.txt"; else echo 0; fi; }
wait_said() {
  for _ in $(seq 50); do [ "$(said_bytes)" -gt "$1" ] && break; sleep 0.1; done
  sleep 0.5
}

# 1. With the service: copy, read aloud, turn the page.
start speaking "unix_socket:$WORK/speechd.sock"
xdotool key --window "$WID" F1
sleep 1.5
xdotool key --window "$WID" ctrl+c
sleep 0.5
xclip -o -selection clipboard >"$WORK/copied.txt" 2>"$WORK/xclip.err" || true
if cmp -s "$WORK/copied.txt" "$WORK/page1.txt"; then
  say "Ctrl+C: the clipboard holds the help page's text ($(wc -c <"$WORK/copied.txt") bytes)"
else
  say "Ctrl+C: the clipboard is not the page's text"; diff "$WORK/page1.txt" "$WORK/copied.txt" | head -20; fail=1
fi
# read_after KEY WHAT EXPECTED: KEY makes the reader say EXPECTED.
read_after() {
  before=$(said_bytes)
  xdotool key --window "$WID" "$1"
  wait_said "$before"
  if [ "$(said_since "$before")" = "$(squeeze <"$3")" ]; then
    say "$1: $2 was read aloud: $(said_since "$before" | head -c 90)..."
  else
    say "$1: what was read is not $2"; said_since "$before" | head -c 600; echo; fail=1
  fi
}
read_after F8 "page 1" "$WORK/spoken1.txt"
read_after Next "page 2" "$WORK/spoken2.txt"
grep -q "Felolvasás bekapcsolva" "$WORK/speaking/console.txt" || { say "no console line for reading on"; fail=1; }
stop

# 2. Without a speech service: F8 says so and nothing else changes.
start silent "unix_socket:$WORK/no-such.sock"
xdotool key --window "$WID" F1
sleep 1.5
import -window "$WID" "$WORK/before.png"
xdotool key --window "$WID" F8
sleep 1
import -window "$WID" "$WORK/notice.png"
noticed=$(compare -metric AE "$WORK/before.png" "$WORK/notice.png" null: 2>&1 || true)
[ "$noticed" != 0 ] || { say "F8 without a service showed no notice in the window"; fail=1; }
# Once the notice is gone, the window is as it was.
sleep 4.5
import -window "$WID" "$WORK/after.png"
changed=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
[ "$changed" = 0 ] || { say "F8 without a service changed $changed pixels"; fail=1; }
if grep -q "nincs elérhető beszédszolgáltatás" "$WORK/silent/console.txt"; then
  say "F8 without a service: $(grep -o 'A felolvasáshoz.*' "$WORK/silent/console.txt")"
else
  say "F8 without a service said nothing"; fail=1
fi
xdotool key --window "$WID" Next
sleep 1.5
import -window "$WID" "$WORK/next.png"
turned=$(compare -metric AE "$WORK/after.png" "$WORK/next.png" null: 2>&1 || true)
[ "$turned" != 0 ] || { say "after F8 the reader no longer turns pages"; fail=1; }
stop

[ "$fail" = 0 ] && say "ok"
exit "$fail"
