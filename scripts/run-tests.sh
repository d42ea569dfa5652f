#!/bin/sh
# Installs what is missing, builds everything and runs every test with ctest.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
