#!/bin/sh
# Builds the release preset and prints the benchmark report (ours beside
# each peer, start-up, idle CPU share under Xvfb, peak memory).
set -eu
cd "$(dirname "$0")/.."
BUILD=${BENCH_BUILD:-build/release}
if [ -z "${BENCH_BUILD:-}" ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$BUILD" >/dev/null
exec python3 scripts/bench-report.py "$BUILD"
