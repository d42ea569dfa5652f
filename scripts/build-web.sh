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

# The native build makes the issue, the font tables, the directory and the
# icons (cut from the issue's logo).
NATIVE=${WEB_NATIVE_BUILD:-build/release}
ICON="dist/icons/hicolor/256x256/apps/io.github.vornikal14.Reader.png"
if [ ! -f "$NATIVE/VK#14.DAT" ] || [ ! -f "$NATIVE/src/format/font_tables.cpp" ] || [ ! -f "$NATIVE/$ICON" ]; then
  cmake --preset release
  cmake --build --preset release --target vk14 vk14_icons
  NATIVE=build/release
fi
NATIVE=$(cd "$NATIVE" && pwd)

# build/web is what a server publishes: the page, the program and the
# issue, nothing else (the emscripten build lives beside it).
OUT=build/web
WORK_DIR=build/web-cmake
mkdir -p "$WORK_DIR"
rm -rf "$OUT"
mkdir -p "$OUT"
emcmake cmake -S web -B "$WORK_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVK14_NATIVE_BUILD="$NATIVE" -DVK14_OPENMPT_PREFIX="$OMPT" -DVK14_WEB_OUT="$ROOT/$WORK_DIR/out" \
  >"$WORK_DIR/configure.log" 2>&1 || { cat "$WORK_DIR/configure.log"; exit 1; }
cmake --build "$WORK_DIR" --parallel "${WEB_JOBS:-8}"
cp "$WORK_DIR/out/vk14.js" "$WORK_DIR/out/vk14.wasm" "$OUT/"
cp web/index.html web/vk14-page.css web/vk14-page.js web/vk14-controls.js web/vk14-audio.js web/vk14-mirror.js \
  web/manifest.webmanifest "$OUT/"
for size in 48 128 256; do
  cp "$NATIVE/dist/icons/hicolor/${size}x${size}/apps/io.github.vornikal14.Reader.png" "$OUT/icon-$size.png"
done
cp "$NATIVE/VK#14.DAT" "$OUT/"
for m in "$NATIVE"/*.MOD "$NATIVE"/*.S3M; do [ -f "$m" ] && cp "$m" "$OUT/"; done
# The list the page fetches (sizes for its progress bar; the modules come
# when they first play), and the offline copy's list, named after a hash of
# every file it keeps, so that each build has a cache of its own.
(cd "$OUT" && python3 - "$ROOT/web/vk14-sw.js" <<'PY'
import glob, hashlib, json, os, sys, urllib.parse
modules = sorted(glob.glob("*.MOD") + glob.glob("*.S3M"))
first = ["vk14.js", "vk14.wasm", "VK#14.DAT"]
json.dump([{"name": n, "size": os.path.getsize(n)} for n in first] +
          [{"name": n, "size": os.path.getsize(n), "lazy": True} for n in modules], open("files.json", "w"))
core = ["./", "index.html", "vk14-page.css", "vk14-page.js", "vk14-controls.js", "vk14-audio.js", "vk14-mirror.js",
        "vk14.js", "vk14.wasm",
        "VK#14.DAT", "files.json", "manifest.webmanifest", "icon-48.png", "icon-128.png", "icon-256.png"]
digest = hashlib.sha256()
for n in core[1:] + modules:
    digest.update(n.encode() + b"\0" + open(n, "rb").read())
quote = lambda names: json.dumps([n if n == "./" else urllib.parse.quote(n) for n in names])
template = open(sys.argv[1]).read()
head, rest = template.split("/* build: the lines up to the marker are written by the build */\n", 1)
rest = rest.split("/* end of build lines */\n", 1)[1]
lines = "var BUILD = '%s';\nvar CORE = %s;\nvar LATER = %s;\n" % (digest.hexdigest()[:16], quote(core), quote(modules))
open("vk14-sw.js", "w").write(head + lines + rest)
PY
)
echo "build-web: $OUT is ready (python3 -m http.server in $OUT)"
