#!/bin/sh
# The web page's accessible mirror of the screen's text in headless chromium
# (tests/web/mirror-test.js) against the headless host's text shots of the
# same screens: the menu, help page 1 and help page 2.
#   WEB_NATIVE_BUILD  native build with vk14 (default build/release)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
NATIVE=$(cd "${WEB_NATIVE_BUILD:-build/release}" && pwd)
sh scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
WORK=$(mktemp -d)
SPID=""
cleanup() {
  [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

mkdir -p "$WORK/run" "$WORK/expected"
cp "$NATIVE/VK#14.DAT" "$NATIVE"/*.MOD "$NATIVE"/*.S3M "$WORK/run/"
printf 'key Enter\nwait 2000\nkey Space\nwait 12000\nshot menu\nkey F1\nwait 500\nshot help1\n'\
'key PgDn\nwait 500\nshot help2\nkey Esc\nwait 300\nkey i\n' >"$WORK/steps.vks"
(cd "$WORK/run" && "$NATIVE/vk14" --headless --play "$WORK/steps.vks" --shots "$WORK/expected" --text-shots \
  --drive-c drive_c --audio off NOANIM >/dev/null)

. scripts/serve-web.sh
serve_web 18200 "$WORK/server.log"
NODE_PATH="$ROOT/tests/web/node_modules" node tests/web/mirror-test.js "http://127.0.0.1:$PORT/" \
  "$WORK/expected" "$WORK/profile"
