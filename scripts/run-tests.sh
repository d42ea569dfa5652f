#!/bin/sh
# Installs what is missing, builds everything and runs every test: the unit
# and whole-program tests with ctest, then the same suite under ASan+UBSan,
# a short fuzz run of every reader of outside bytes, the real-window tests
# (one with a sound server of its own) and the window's copying and reading
# aloud under Xvfb, a whole-program run under valgrind, the web page in
# headless chromium with its accessible text mirror, the .deb and metainfo
# through their linters and the Windows build under Wine. Each stage's time
# is printed as it ends.
set -eu
cd "$(dirname "$0")/.."
t_all=$(date +%s)
stage() {
  name=$1; shift
  echo "== $name"
  t0=$(date +%s)
  "$@"
  echo "== $name: $(( $(date +%s) - t0 )) s"
}
build_and_test() {
  cmake --preset release
  cmake --build --preset release
  ctest --preset release
}
stage "install" sh scripts/install-deps.sh
stage "build and ctest" build_and_test
stage "sanitizers" sh scripts/ci-sanitize.sh
stage "fuzzing" sh scripts/ci-fuzz.sh
stage "real window" sh scripts/ci-xvfb.sh
stage "window text: copy and read aloud" sh scripts/ci-window-text.sh
stage "desktop window" sh scripts/ci-desktop.sh
stage "valgrind" sh scripts/ci-valgrind.sh
stage "web" sh scripts/ci-web.sh
stage "web text mirror" sh scripts/ci-web-mirror.sh
stage "packages" sh scripts/ci-packages.sh
stage "windows" sh scripts/ci-windows.sh
echo "all test stages passed in $(( $(date +%s) - t_all )) s"
