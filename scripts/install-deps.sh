#!/bin/sh
# Installs the Debian packages that are missing, when missing.
#   sh scripts/install-deps.sh reader   what building and running the reader needs
#   sh scripts/install-deps.sh          that and everything the tests, benchmarks
#                                       and CI stages need
#   sh scripts/install-deps.sh web      what the web page and its browser test
#                                       need (emscripten, dpkg-dev, chromium)
#   sh scripts/install-deps.sh windows  what the Windows build and its tests under
#                                       Wine need (MinGW-w64, wine64, dpkg-dev)
# Runs apt-get as root, or through sudo.
set -eu
READER_PACKAGES="build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenmpt-dev libpng-dev zlib1g-dev libspeechd-dev"
TEST_PACKAGES="git libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxmp-dev libavcodec-dev libavformat-dev libavutil-dev
  xvfb xauth xdotool openbox imagemagick sox valgrind clang libclang-rt-14-dev python3
  pulseaudio pulseaudio-utils
  desktop-file-utils appstream appstream-util lintian hunspell hunspell-hu speech-dispatcher xclip
  epubcheck default-jre-headless libxml2-utils"
WEB_PACKAGES="emscripten dpkg-dev chromium libopenmpt-dev cmake ninja-build python3"
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev cmake ninja-build python3
  zlib1g-dev libpng-dev libsdl2-dev libopenmpt-dev libgtest-dev xvfb xauth xdotool openbox imagemagick"
case "${1:-all}" in
  reader) PACKAGES=$READER_PACKAGES ;;
  all) PACKAGES="$READER_PACKAGES $TEST_PACKAGES" ;;
  web) PACKAGES=$WEB_PACKAGES ;;
  windows) PACKAGES=$WINDOWS_PACKAGES ;;
  *) echo "usage: install-deps.sh [reader|all|web|windows]" >&2; exit 64 ;;
esac
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
