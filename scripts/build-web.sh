#!/bin/sh
# Builds the reader as a web page into build/web: index.html, the page's
# script, vk14.js + vk14.wasm and the issue's files, a static folder any web
# server serves (python3 -m http.server in build/web). Installs what it
# needs (scripts/install-deps.sh web): Debian's emscripten, and libopenmpt
# built for WebAssembly from Debian's source package of the same version as
# libopenmpt-dev (kept in ${XDG_CACHE_HOME:-~/.cache}/vk14-web so later
# builds reuse it).
#   WEB_NATIVE_BUILD  native build folder for the issue and generated
#                     sources (default build/release, built when missing)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

sh scripts/install-deps.sh web
# Debian's emscripten runs on the system's Node with Debian's own modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# libopenmpt for WebAssembly, from the source of the installed version.
OMPT_VERSION=$(dpkg-query -W -f='${Version}' libopenmpt-dev)
EM_VERSION=$(dpkg-query -W -f='${Version}' emscripten)
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vk14-web"
OMPT="$CACHE/libopenmpt-$OMPT_VERSION-em-$EM_VERSION"
if [ ! -f "$OMPT/lib/libopenmpt.a" ]; then
  echo "build-web: building libopenmpt $OMPT_VERSION for WebAssembly"
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"' EXIT
  SRC=$(sh scripts/deb-source.sh libopenmpt "$OMPT_VERSION" "$WORK/source")
  mkdir -p "$CACHE"
  (cd "$SRC" &&
    emconfigure ./configure --host=wasm32-unknown-none --prefix="$OMPT.part" \
      --disable-shared --enable-static --disable-openmpt123 --disable-examples --disable-tests \
      --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis \
      --without-vorbisfile --without-portaudio --without-portaudiocpp --without-sndfile --without-flac \
      CFLAGS="-O2" CXXFLAGS="-O2 -fexceptions" >"$WORK/configure.log" 2>&1 &&
    emmake make -j"$(nproc)" >"$WORK/make.log" 2>&1 &&
    emmake make install >>"$WORK/make.log" 2>&1) || {
    tail -n 40 "$WORK/configure.log" "$WORK/make.log" 2>/dev/null; exit 1; }
  rm -rf "$OMPT"
  mv "$OMPT.part" "$OMPT"
fi

# The native build makes the issue, the font tables and the directory.
NATIVE=${WEB_NATIVE_BUILD:-build/release}
if [ ! -f "$NATIVE/VK#14.DAT" ] || [ ! -f "$NATIVE/src/format/font_tables.cpp" ]; then
  cmake --preset release
  cmake --build --preset release --target vk14
  NATIVE=build/release
fi
NATIVE=$(cd "$NATIVE" && pwd)

OUT=build/web
mkdir -p "$OUT"
emcmake cmake -S web -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVK14_NATIVE_BUILD="$NATIVE" -DVK14_OPENMPT_PREFIX="$OMPT" -DVK14_WEB_OUT="$ROOT/$OUT" \
  >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; exit 1; }
cmake --build "$OUT/cmake"
cp web/index.html web/vk14-page.js web/vk14-mirror.js "$OUT/"
rm -f "$OUT"/*.MOD "$OUT"/*.S3M "$OUT/VK#14.DAT"
cp "$NATIVE/VK#14.DAT" "$OUT/"
for m in "$NATIVE"/*.MOD "$NATIVE"/*.S3M; do [ -f "$m" ] && cp "$m" "$OUT/"; done
# The list the page fetches, with sizes for its progress bar.
(cd "$OUT" && python3 - <<'PY'
import json, os, glob
names = ["vk14.wasm", "VK#14.DAT"] + sorted(glob.glob("*.MOD") + glob.glob("*.S3M"))
json.dump([{"name": n, "size": os.path.getsize(n)} for n in names], open("files.json", "w"))
PY
)
echo "build-web: $OUT is ready (python3 -m http.server in $OUT)"
