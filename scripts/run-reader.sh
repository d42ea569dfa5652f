#!/bin/sh
# Installs what is missing, builds the release configuration and starts the
# reader in a window on the demo issue. Extra arguments go to the reader.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
cd build/release
exec ./vk14 "$@"
