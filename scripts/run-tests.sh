#!/bin/sh
# Installs what is missing, builds everything and runs every test: the unit
# and whole-program tests with ctest, then the same suite under ASan+UBSan,
# a short fuzz run of every reader of outside bytes, the real-window test
# under Xvfb, a whole-program run under valgrind and the web page in
# headless chromium.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
echo "== sanitizers"; sh scripts/ci-sanitize.sh
echo "== fuzzing"; sh scripts/ci-fuzz.sh
echo "== real window"; sh scripts/ci-xvfb.sh
echo "== valgrind"; sh scripts/ci-valgrind.sh
echo "== web"; sh scripts/ci-web.sh
echo "all test stages passed"
