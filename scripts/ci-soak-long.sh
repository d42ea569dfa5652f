#!/bin/sh
# The long soak: the random-session test with 100000 events (or $1) in both
# XMS and data-file mode, on an existing build (default build/release).
set -eu
cd "$(dirname "$0")/.."
BUILD=${SOAK_BUILD:-build/release}
VK14_SOAK_EVENTS=${1:-100000} "$BUILD/vk14_tests" --gtest_filter='*ProofSoak*'
