#!/bin/sh
# Installs the Debian packages the reader and its tests need, when missing.
# Runs apt-get as root, or through sudo.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config git
  libsdl2-dev libopenmpt-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxmp-dev libavcodec-dev libavformat-dev libavutil-dev
  xvfb xauth xdotool openbox imagemagick sox valgrind clang libclang-rt-14-dev python3"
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
