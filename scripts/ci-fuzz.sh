#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) and runs
# each one for a bounded time, seeded from the demo issue's entries and the
# real and malformed files of the shared corpus.
#   FUZZ_SECONDS   time per target (default 20)
#   FUZZ_TARGETS   targets to run (default: all)
#   FUZZ_BUILD     build folder (default build/fuzz)
#   FUZZ_JOBS      parallel fuzzing processes per target (default 1)
#   FUZZ_PARALLEL  1 (default): all targets at once; 0: one after the other
# Every target of fuzz/targets.cmake runs, with its kept corpus
# (fuzz/corpus/<target>), its dictionary (fuzz/dict) and leak detection on;
# a target that was not built, a crash or a leak fails the script, and one
# line a target says how many inputs it ran. A crash leaves its input in
# $FUZZ_BUILD/artifacts/<target>/ (keep it in fuzz/crashes/<target>/, where
# the test build replays it); the figures of every run are in $FUZZ_BUILD/logs/.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${FUZZ_SECONDS:-20}
BUILD=${FUZZ_BUILD:-build/fuzz}
JOBS=${FUZZ_JOBS:-1}
CORPUS=${VK14_CORPUS:-$ROOT/../shared/corpus}
ALL_TARGETS=$(sed -n '/^set(VK14_FUZZ_TARGETS/,/)/p' fuzz/targets.cmake | sed 's/set(VK14_FUZZ_TARGETS//; s/)//' | tr '\n' ' ')
TARGETS=${FUZZ_TARGETS:-$ALL_TARGETS}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DVK14_FUZZ=ON -DVK14_SANITIZE=ON \
  -DVK14_BUILD_TESTS=OFF -DVK14_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
# The issue's tools run during the build; their leaks at exit are no finding.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD"
# The targets work in a scratch folder of their own: every path absolute.
BUILD=$(cd "$BUILD" && pwd)
CORPUS=$(cd "$CORPUS" 2>/dev/null && pwd || echo "$CORPUS")

SEEDS="$BUILD/seeds"
rm -rf "$SEEDS"
"$BUILD/vk14_fuzz_seeds" "$BUILD/VK#14.TBL" "$BUILD/VK#14.DAT" "$SEEDS/issue" >/dev/null
mkdir -p "$SEEDS/settings" "$SEEDS/sound" "$SEEDS/source" "$SEEDS/script" "$SEEDS/command_line" "$SEEDS/entries"
cp issue/ENTRIES "$SEEDS/entries/demo"
printf 'wait 15000\nkey Home\nwait 1000\nkey Down\nkey Enter\ntext ada\nclick 320 240\nshot menu\nclose\n' >"$SEEDS/script/session"
printf -- '--headless\000--play\000s.vks\000--timeout\00030\000NOXMS' >"$SEEDS/command_line/run"
printf -- '--scale\0003\000--audio\000off\000/nosound+noanim' >"$SEEDS/command_line/switches"
head -c 0 /dev/zero >"$SEEDS/settings/empty"
head -c 771 /dev/zero >"$SEEDS/settings/short"
head -c 772 /dev/urandom >"$SEEDS/settings/random"
head -c 10000 /dev/urandom >"$SEEDS/settings/long"
printf '\003\000\377\377\377\377\377\377\377\377\104\254\000\000' >"$SEEDS/sound/sb"
printf '\004\000\377\377\377\377\377\377\377\377\104\254\010\000' >"$SEEDS/sound/nosound"
printf '\007\000' >"$SEEDS/sound/short"
cp issue/text/* "$SEEDS/source/" 2>/dev/null || true
# Tables and data files: the demo table with a short data file, a small
# table that fits, and one whose file is longer than its entries behind a
# search page left by a disk-mode run.
mkdir -p "$SEEDS/table"
{ cat "$BUILD/VK#14.TBL"; printf '\000'; head -c 150000 "$BUILD/VK#14.DAT"; } >"$SEEDS/table/demo-short"
printf 'key 0x6B\nFOMENU.TXT 0 8 1\nX.BIN 8 4 0\nSEARCH.TXT 12 4 1\n\000abcdefghijklmnop' >"$SEEDS/table/small"
printf 'key 0x6B\nFOMENU.TXT 0 8 1\n..\\E1.TXT 0 8 1\nSEARCH.TXT 8 2 1\n\000abcdefgh\040\016\031\016\030\351\030\121\113xyz' \
  >"$SEEDS/table/longer"

seeds_of() {
  case "$1" in
    pcx_*) echo "$SEEDS/issue/pcx $CORPUS/pcx $CORPUS/pcx/generated $CORPUS/pcx/other" ;;
    fli) echo "$SEEDS/issue/fli $CORPUS/fli $CORPUS/fli/malformed $CORPUS/fli/flc" ;;
    settings) echo "$SEEDS/settings" ;;
    sound_config) echo "$SEEDS/sound" ;;
    module_identify) echo "$CORPUS/mod $CORPUS/mod/not-mk $CORPUS/s3m" ;;
    builder_text) echo "$SEEDS/source" ;;
    page|export|search) echo "$SEEDS/issue/txt" ;;
    issue_table) echo "$SEEDS/table" ;;
    script) echo "$SEEDS/script" ;;
    command_line) echo "$SEEDS/command_line" ;;
    entry_list) echo "$SEEDS/entries" ;;
  esac
}

dict_of() {
  case "$1" in
    builder_text|page|export|search) echo "$ROOT/fuzz/dict/markup.dict" ;;
    issue_table) echo "$ROOT/fuzz/dict/table.dict" ;;
    script) echo "$ROOT/fuzz/dict/script.dict" ;;
    command_line) echo "$ROOT/fuzz/dict/command_line.dict" ;;
    entry_list) echo "$ROOT/fuzz/dict/entries.dict" ;;
  esac
}

mkdir -p "$BUILD/logs"
# One target: its figures go to logs/<target>.summary.
run_target() {
  t=$1
  bin="$BUILD/fuzz_$t"
  summary="$BUILD/logs/$t.summary"
  if [ ! -x "$bin" ]; then
    printf '%-22s %-6s not built\n' "fuzz_$t" FAILED >"$summary"
    return 0
  fi
  work="$BUILD/corpus/$t"
  art="$BUILD/artifacts/$t"
  mkdir -p "$work" "$art"
  dirs=""
  for d in $(seeds_of "$t") "$ROOT/fuzz/corpus/$t"; do [ -d "$d" ] && dirs="$dirs $d"; done
  dict=""
  [ -n "$(dict_of "$t")" ] && dict="-dict=$(dict_of "$t")"
  log="$BUILD/logs/$t.log"
  parallel=""
  [ "$JOBS" -gt 1 ] && parallel="-jobs=$JOBS -workers=$JOBS"
  # Seed folders are read; new inputs go into the target's own corpus.
  # shellcheck disable=SC2086
  if (cd "$BUILD/logs" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$bin" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -max_len=200000 \
        $parallel $dict -artifact_prefix="$art/" -print_final_stats=1 "$work" $dirs >"$log" 2>&1); then
    status=ok
  else
    status=FAILED
  fi
  execs=$(grep -h 'stat::number_of_executed_units' "$log" "$BUILD/logs"/fuzz-*.log 2>/dev/null | awk '{s+=$2} END {print s+0}')
  cov=$(grep -ho 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  crashes=$(find "$art" -type f | wc -l)
  # A target that ran no input found nothing either.
  [ "${execs:-0}" -gt 0 ] || status=FAILED
  printf '%-22s %-6s %10s inputs  cov %-5s  crash inputs %s\n' "fuzz_$t" "$status" "$execs" "${cov:-?}" \
    "$crashes" >"$summary"
}

# The targets run side by side (one process each); FUZZ_PARALLEL=0 runs
# them one after the other.
for t in $TARGETS; do
  if [ "${FUZZ_PARALLEL:-1}" = 1 ]; then
    run_target "$t" &
  else
    run_target "$t"
  fi
done
wait
failed=""
for t in $TARGETS; do
  cat "$BUILD/logs/$t.summary"
  grep -q ' FAILED ' "$BUILD/logs/$t.summary" && failed="$failed $t"
done
if [ -n "$failed" ]; then
  echo "fuzz failures:$failed (inputs in $BUILD/artifacts, logs in $BUILD/logs)"
  exit 1
fi
