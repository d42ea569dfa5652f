#!/bin/sh
# The whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer,
# in a build folder of its own (the sanitize preset, or SANITIZE_BUILD).
set -eu
cd "$(dirname "$0")/.."
BUILD=${SANITIZE_BUILD:-build/sanitize}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVK14_SANITIZE=ON -DVK14_BUILD_BENCH=OFF >/dev/null
# The issue's tools run under the sanitizers too while the issue is built.
cmake --build "$BUILD"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 900
