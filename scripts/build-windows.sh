#!/bin/sh
# Builds the reader for 64-bit Windows on Debian, into build/windows:
# vk14.exe (one static program, no DLLs beside it), the issue, a short
# README.txt, all of it packed as vornikal14-win64.zip and as an installer,
# vornikal14-win64-setup.exe. Installs what it
# needs (scripts/install-deps.sh windows): Debian's MinGW-w64 cross
# compiler, Wine for the tests, and builds zlib, libpng, SDL2 and libopenmpt
# for Windows from Debian's source packages of the installed versions (kept
# in ${XDG_CACHE_HOME:-~/.cache}/vk14-win, keyed by version, so later builds
# reuse them).
#   WIN_NATIVE_BUILD  native build folder for the issue and the generated
#                     sources (default build/release, built when missing)
#   WIN_LIBS_ONLY=1   stop after the libraries
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

sh scripts/install-deps.sh windows
HOST=x86_64-w64-mingw32
CC_WIN=$HOST-gcc-posix
CXX_WIN=$HOST-g++-posix
GCC_VERSION=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vk14-win"
JOBS=$(nproc)
[ "$JOBS" -gt 8 ] && JOBS=8
TOOLCHAIN="$ROOT/cmake/mingw-w64.cmake"

# Folder of one library built for Windows: <source>-<version>-mingw-<gcc>.
prefix_of() { echo "$CACHE/$1-$(dpkg-query -W -f='${source:Version}' "$2" | tr ':' '_')-mingw-$GCC_VERSION"; }

# Fetches the source of the library a -dev package comes from, builds it
# with the given function into a fresh prefix, and moves that into place
# only when the build finished.
build_library() {
  dev=$1 builder=$2
  src_name=$(dpkg-query -W -f='${source:Package}' "$dev")
  version=$(dpkg-query -W -f='${source:Version}' "$dev")
  prefix=$(prefix_of "$src_name" "$dev")
  [ -f "$prefix/.done" ] && [ -f "$prefix/COPYRIGHT" ] && return 0
  echo "build-windows: building $src_name $version for Windows"
  t0=$(date +%s)
  work=$(mktemp -d)
  src=$(sh scripts/deb-source.sh "$src_name" "$version" "$work/source")
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part"
  if ! (cd "$src" && "$builder" "$prefix.part" "$work") >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    rm -rf "$work" "$prefix.part"
    exit 1
  fi
  # The licence goes into the zip beside the program that contains it.
  cp "$src/debian/copyright" "$prefix.part/COPYRIGHT"
  touch "$prefix.part/.done"
  rm -rf "$prefix" "$work"
  mv "$prefix.part" "$prefix"
  echo "build-windows: $src_name built in $(( $(date +%s) - t0 )) s"
}

# (The builders chain their steps with &&: set -e does not reach inside a
# function whose status is tested.)
cmake_library() {  # prefix work [cmake options...]
  out=$1 work=$2; shift 2
  cmake -S . -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$PREFIXES" "$@" &&
    cmake --build "$work/build" -j "$JOBS" &&
    cmake --install "$work/build"
}

# zlib's own build wants a resource script the Debian source leaves out; the
# static library is a dozen C files.
build_zlib() {
  mkdir -p "$1/lib" "$1/include" "$2/obj" &&
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
      inftrees trees uncompr zutil; do
      $CC_WIN -O2 -c "$f.c" -o "$2/obj/$f.o" || return 1
    done &&
    $HOST-gcc-ar-posix rcs "$1/lib/libz.a" "$2"/obj/*.o &&
    cp zlib.h zconf.h "$1/include/"
}
build_png() {
  cmake_library "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$ZLIB_PREFIX" -DZLIB_LIBRARY="$ZLIB_PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$ZLIB_PREFIX/include"
}
build_sdl() {
  cmake_library "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_openmpt() {
  ./configure --host=$HOST --prefix="$1" CC=$CC_WIN CXX=$CXX_WIN AR=$HOST-gcc-ar-posix \
    --disable-shared --enable-static --disable-openmpt123 --disable-examples --disable-tests \
    --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis \
    --without-vorbisfile --without-portaudio --without-portaudiocpp --without-sndfile --without-flac \
    CFLAGS="-O2" CXXFLAGS="-O2" &&
    make -j"$JOBS" &&
    make install
}

t_libs=$(date +%s)
PREFIXES=""
ZLIB_PREFIX=$(prefix_of zlib zlib1g-dev)
build_library zlib1g-dev build_zlib
PREFIXES="$ZLIB_PREFIX"
PNG_PREFIX=$(prefix_of libpng1.6 libpng-dev)
build_library libpng-dev build_png
SDL_PREFIX=$(prefix_of libsdl2 libsdl2-dev)
build_library libsdl2-dev build_sdl
OMPT_PREFIX=$(prefix_of libopenmpt libopenmpt-dev)
build_library libopenmpt-dev build_openmpt
echo "build-windows: libraries ready in $(( $(date +%s) - t_libs )) s"
[ "${WIN_LIBS_ONLY:-0}" = 1 ] && exit 0

# The native build makes the issue, the font tables and the directory.
NATIVE=${WIN_NATIVE_BUILD:-build/release}
if [ ! -f "$NATIVE/VK#14.DAT" ] || [ ! -f "$NATIVE/src/format/font_tables.cpp" ]; then
  cmake --preset release
  cmake --build --preset release --target vk14 -j "$JOBS"
  NATIVE=build/release
fi
NATIVE=$(cd "$NATIVE" && pwd)

OUT=build/windows
mkdir -p "$OUT"
cmake -S windows -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DVK14_NATIVE_BUILD="$NATIVE" -DVK14_WIN_ZLIB="$ZLIB_PREFIX" -DVK14_WIN_PNG="$PNG_PREFIX" \
  -DVK14_WIN_SDL2="$SDL_PREFIX" -DVK14_WIN_OPENMPT="$OMPT_PREFIX" \
  >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; exit 1; }
cmake --build "$OUT/cmake" -j "$JOBS"
$HOST-strip -o "$OUT/vk14.exe" "$OUT/cmake/vk14.exe"
[ -f "$OUT/cmake/vk14_os_tests.exe" ] && cp "$OUT/cmake/vk14_os_tests.exe" "$OUT/"

# The folder a user unzips: the reader, its issue, the README.
PACK="$OUT/vornikal14"
rm -rf "$PACK"
mkdir -p "$PACK"
cp "$OUT/vk14.exe" "$NATIVE/VK#14.DAT" "$PACK/"
for m in "$NATIVE"/*.MOD "$NATIVE"/*.S3M; do [ -f "$m" ] && cp "$m" "$PACK/"; done
# Windows' editors want CR LF.
sed 's/$/\r/' windows/README.txt >"$PACK/README.txt"
sed 's/$/\r/' LICENSE >"$PACK/LICENSE.txt"
mkdir -p "$PACK/LICENSES"
sed 's/$/\r/' "$SDL_PREFIX/COPYRIGHT" >"$PACK/LICENSES/SDL2.txt"
sed 's/$/\r/' "$OMPT_PREFIX/COPYRIGHT" >"$PACK/LICENSES/libopenmpt.txt"
sed 's/$/\r/' "$PNG_PREFIX/COPYRIGHT" >"$PACK/LICENSES/libpng.txt"
sed 's/$/\r/' "$ZLIB_PREFIX/COPYRIGHT" >"$PACK/LICENSES/zlib.txt"
python3 - "$PACK" "$OUT/vornikal14-win64.zip" <<'PY'
import os, sys, zipfile
folder, out = sys.argv[1], sys.argv[2]
# Fixed times and order, so the same build gives the same zip.
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    names = sorted(os.path.relpath(os.path.join(d, f), folder)
                   for d, _, files in os.walk(folder) for f in files)
    for name in names:
        info = zipfile.ZipInfo("vornikal14/" + name, date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(os.path.join(folder, name), "rb") as f:
            z.writestr(info, f.read())
os.replace(out + ".part", out)
PY
echo "build-windows: $OUT/vornikal14-win64.zip ($(stat -c %s "$OUT/vornikal14-win64.zip") bytes)"

# The same folder as an installer (Debian's NSIS, its 64-bit stub).
VERSION=$(sed -n 's/^project(vornikal14 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DPACK="$ROOT/$PACK" -DOUT="$ROOT/$OUT/vornikal14-win64-setup.exe.part" -DVERSION="$VERSION" \
  windows/installer.nsi
mv "$OUT/vornikal14-win64-setup.exe.part" "$OUT/vornikal14-win64-setup.exe"
echo "build-windows: $OUT/vornikal14-win64-setup.exe ($(stat -c %s "$OUT/vornikal14-win64-setup.exe") bytes)"
