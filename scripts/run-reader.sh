#!/bin/sh
# Installs what the reader needs when it is missing, builds the reader and
# the demo issue (nothing else: no tests, benchmarks or other tools) into
# build/reader, and starts it in a window. Extra arguments go to the reader.
# Settings, bookmarks and exports are kept in $XDG_DATA_HOME/vornikal14
# (default ~/.local/share/vornikal14), so a clean rebuild loses none of them.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh reader
cmake --preset reader >/dev/null
cmake --build --preset reader --target vk14
exec build/reader/vk14 "$@"
