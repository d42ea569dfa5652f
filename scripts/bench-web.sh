#!/bin/sh
# The web page's part of the bench report: builds build/web, serves it on
# the loopback and measures it in headless chromium (bench/web_bench.js)
# against its goals: a page turn at most 5 ms of the main thread, idle on a
# page under 0.5 % of it, the transfer under 2 MB gzipped, a volume step
# heard within 60 ms. The native window's figures are the report's above.
set -eu
cd "$(dirname "$0")/.."
sh scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
WORK=$(mktemp -d)
SPID=""
trap '[ -n "$SPID" ] && kill "$SPID" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM
PORT=$(python3 -c '
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web >/dev/null 2>&1 &
SPID=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/files.json')" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH="$(pwd)/tests/web/node_modules" node bench/web_bench.js "http://127.0.0.1:$PORT/" "$WORK/profile" >"$WORK/fig.json"
gz() { cat "$@" | gzip -9 | wc -c; }
FIRST=$(cd build/web && gz vk14.wasm vk14.js vk14-page.js vk14-controls.js vk14-audio.js vk14-mirror.js vk14-page.css index.html 'VK#14.DAT')
MUSIC=$(cd build/web && gz *.MOD *.S3M)
python3 - "$WORK/fig.json" "$FIRST" "$MUSIC" <<'PY'
import json, sys
f = json.load(open(sys.argv[1]))
first, music = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1024
rows = [
    ("web: page turn, main-thread time", f["page_turn_ms"], "ms", 5.0),
    ("web: idle on a page with music, main thread", f["idle_percent"], "%", 0.5),
    ("web: hidden page with music, main thread", f["hidden_percent"], "%", 0.5),
    ("web: a volume step to the ear", f["volume_ms"], "ms", 60.0),
    ("web: transfer before the first frame (gzip)", first, "KB", None),
    ("web: transfer in all, the music too (gzip)", first + music, "KB", 2048.0),
    ("web: page start to the logo's first frame", f["first_frame_ms"], "ms", None),
]
print()
print(f"{'web page figure':46} {'ours':>10} {'goal':>10}")
print("-" * 72)
for what, v, unit, goal in rows:
    verdict = "" if goal is None else ("ok" if v <= goal else "OVER")
    print(f"{what:46} {v:8.2f} {unit:<3}{'' if goal is None else f'{goal:7.1f}':>7} {verdict}")
PY
