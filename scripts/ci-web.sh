#!/bin/sh
# The reader's web page in headless chromium (tests/web/web-test.js) against
# the headless host running the same steps (tests/web/*.vks): every screen
# equal pixel for pixel at a desktop's keyboard and on a phone's touch
# screen (the bar, swipes, the text field), a Hungarian search finds its
# hits, a bookmark survives a reload and a move to a fresh browser as a
# settings file, the F2 export arrives as a download with the headless
# export's bytes, the console lines match, the page opens offline after one
# visit, is installable, and fits every window with classic scrollbars.
# Prints the page's figures, each with the limit it must keep: transferred
# size (gzip), the time to the logo's first frame, the main thread's share
# idle on a page and on a hidden page, a page turn's main-thread time, the
# volume step's latency.
#   WEB_NATIVE_BUILD  native build with vk14 (default build/release)
#   WEB_KEEP=1        keep the work folder (screens, downloads) for a look
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
NATIVE=$(cd "${WEB_NATIVE_BUILD:-build/release}" && pwd)
sh scripts/build-web.sh
# npm comes with Node where Node is not Debian's; else it is Debian's npm.
if ! command -v npm >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

WORK=$(mktemp -d)
SPID=""
cleanup() {
  [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
  if [ -n "${WEB_KEEP:-}" ]; then echo "ci-web: kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT INT TERM

# 1. The headless host: the same steps, the reference screens and files.
H="$WORK/headless"
mkdir -p "$H/run" "$H/nohit" "$H/kiment" "$H/phone" "$WORK/expected"
for d in "$H/run" "$H/nohit" "$H/kiment" "$H/phone"; do
  cp "$NATIVE/VK#14.DAT" "$NATIVE"/*.MOD "$NATIVE"/*.S3M "$d/"
done
ls "$H/run" >"$WORK/issue-files.txt"
for n in 1 2; do
  (cd "$H/run" && "$NATIVE/vk14" --headless --play "$ROOT/tests/web/steps-$n.vks" --shots "$WORK/expected" \
    --drive-c drive_c NOANIM >"$H/console-$n.txt")
done
(cd "$H/nohit" && "$NATIVE/vk14" --headless --play "$ROOT/tests/web/nohit.vks" --shots "$WORK/expected" \
  --drive-c drive_c NOANIM >/dev/null)
(cd "$H/phone" && "$NATIVE/vk14" --headless --play "$ROOT/tests/web/phone.vks" --shots "$WORK/expected" \
  --drive-c drive_c NOANIM >/dev/null)
(cd "$H/kiment" && "$NATIVE/vk14" --headless --drive-c drive_c KIMENT >/dev/null)

# 2. The page from a static server on the loopback, in headless chromium.
. scripts/serve-web.sh
serve_web 18100 "$WORK/server.log"
mkdir -p "$WORK/web"
NODE_PATH="$ROOT/tests/web/node_modules" node tests/web/web-test.js "http://127.0.0.1:$PORT/" \
  "$WORK/expected" "$WORK/web" "$WORK/profile"

# 3. What the browser run must show.
fail=0
check() {
  if [ "$2" != "$3" ]; then echo "ci-web: $1: web '$2', expected '$3'"; fail=1; fi
}
R="$WORK/web/result.json"
field() { python3 -c "import json,sys; r=json.load(open('$R')); print($1)"; }
check "exit code" "$(field 'r.get("exit_code")')" 0
check "screens that differ from the headless run" "$(field '" ".join(sorted(r["differing"])) or "none"')" none
check "problems" "$(field '"; ".join(r["problems"]) or "none"')" none
check "installability errors" "$(field '" ".join(r.get("installability_errors", ["not checked"])) or "none"')" none
# The search found its hits: its results are not the screen of no results.
if compare -metric AE "$WORK/expected/search.png" "$WORK/expected/search-nohit.png" null: >/dev/null 2>&1; then
  echo "ci-web: the search found nothing"; fail=1
fi
# The bookmark, recalled after the reload, is the page it was set on (its
# title and page-number field; the pointer stands elsewhere).
diff_marked=$(compare -metric AE -crop 640x40+0+60 "$WORK/expected/hit.png" "$WORK/expected/recalled.png" null: 2>&1 || true)
check "pixels of the recalled page differing from the bookmarked one" "$diff_marked" 0
# Every file the headless export wrote arrived as a download, byte for byte.
exported=$(cd "$H/run" && ls | grep -v -x -F -f "$WORK/issue-files.txt" | grep -v -x -e drive_c -e SOUND.CFG -e 'VK#14.CFG' || true)
[ -n "$exported" ] || { echo "ci-web: the headless run exported nothing"; fail=1; }
for f in $exported; do
  if ! cmp -s "$H/run/$f" "$WORK/web/downloads/$f"; then echo "ci-web: download $f differs or is missing"; fail=1; fi
done
# KIMENT in the browser: one archive holding every file of the headless
# KIMENT run, byte for byte.
check "KIMENT exit code" "$(field 'r.get("kiment_exit_code")')" 0
check "KIMENT downloads" "$(field '" ".join(r.get("kiment_downloads", []))')" VORNIKAL14.ZIP
python3 - "$H/kiment" "$WORK/web/downloads/VORNIKAL14.ZIP" "$WORK/issue-files.txt" <<'PY' || fail=1
import os, sys, zipfile
folder, archive, issue = sys.argv[1:]
skip = set(open(issue).read().split()) | {"drive_c"}
want = sorted(n for n in os.listdir(folder) if n not in skip)
z = zipfile.ZipFile(archive)
bad = [n for n in want if n not in z.namelist() or z.read(n) != open(os.path.join(folder, n), "rb").read()]
if bad or len(z.namelist()) != len(want):
    print("ci-web: KIMENT archive: %d files, %d expected, differing: %s" % (len(z.namelist()), len(want), bad[:5]))
    sys.exit(1)
PY
check "console lines of the second visit" "$(cat "$WORK/web/console-2.txt")" "$(cat "$H/console-2.txt")"

# 4. The figures, each within its limit (the limits catch a page gone
# wrong, such as a busy-polling wait or a full repaint per frame; the goals
# are the bench report's).
gz() { cat "$@" | gzip -9 | wc -c; }
first_gz=$(cd build/web && gz vk14.wasm vk14.js vk14-page.js vk14-controls.js vk14-audio.js vk14-mirror.js vk14-page.css index.html 'VK#14.DAT')
music_gz=$(cd build/web && gz *.MOD *.S3M)
total_kb=$(( (first_gz + music_gz) / 1024 ))
echo "ci-web: transferred (gzip -9): before the first frame $((first_gz / 1024)) KB, the music $((music_gz / 1024)) KB (limit 2048 KB in all)"
[ "$total_kb" -lt 2048 ] || { echo "ci-web: the page transfers $total_kb KB"; fail=1; }
served=$(cd build/web && ls | tr '\n' ' ')
case "$served" in *cmake*|*.log*) echo "ci-web: build/web holds build debris: $served"; fail=1 ;; esac
limit() {  # name, figure, limit, unit
  echo "ci-web: $1 $2 $4 (limit $3)"
  python3 -c "import sys; v=float('$2'); sys.exit(0 if 0 <= v <= $3 else 1)" || { echo "ci-web: $1 out of its limit"; fail=1; }
}
limit "logo's first frame after the page's start" "$(field 'r["figures"]["logo_first_frame_ms"]')" 15000 ms
limit "main thread idle on a page" "$(field 'r["figures"]["idle_main_thread_percent"]')" 3 %
limit "main thread on a hidden page" "$(field 'r["figures"]["hidden_main_thread_percent"]')" 3 %
# The turn measured 21-26 ms in quiet runs here: its limit catches a turn
# that doubles, with room for a slower machine; the 5 ms goal is
# bench-web.sh's.
limit "a page turn's main-thread time" "$(field 'r["figures"]["page_turn_main_thread_ms"]')" 60 ms
limit "a volume step's way to the ear" "$(field 'r["figures"]["volume_latency_ms"]')" 120 ms
[ "$fail" = 0 ] && echo "ci-web: ok (exported: $exported)"
exit "$fail"
