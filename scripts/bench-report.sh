#!/bin/sh
# Builds the release preset and prints the benchmark report (ours beside
# each peer, start-up, idle CPU share under Xvfb, peak memory), then the web
# page's figures against their goals (scripts/bench-web.sh).
set -eu
cd "$(dirname "$0")/.."
BUILD=${BENCH_BUILD:-build/release}
if [ -z "${BENCH_BUILD:-}" ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$BUILD" >/dev/null
python3 scripts/bench-report.py "$BUILD"
# The web page (VK14_BENCH_WEB=0 leaves it out: it builds with emscripten).
if [ "${VK14_BENCH_WEB:-1}" != 0 ]; then
  sh scripts/bench-web.sh
fi
