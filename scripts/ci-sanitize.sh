#!/bin/sh
# The whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer,
# in the sanitize preset's build folder (build/sanitize).
set -eu
cd "$(dirname "$0")/.."
cmake --preset sanitize >/dev/null
# The issue's tools run under the sanitizers too while the issue is built.
cmake --build --preset sanitize
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --preset sanitize -j "$(nproc)"
