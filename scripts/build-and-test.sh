#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. one clang build of the libraries below the forms under AddressSanitizer and UBSan,
#     with libFuzzer's coverage hooks and precompiled headers, that serves both of the
#     next two stages;
#  2. the tests of those libraries under the sanitizers;
#  3. the fuzz targets (libFuzzer), each for a few seconds;
#  4. the main build (GCC, precompiled headers) and every test through ctest, whose
#     summary comes last.
# Each stage prints its time; past an hour in all, a warning says so at once (CI stops a
# run at 90 minutes), and again in the table of stage times.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
jobs=$(jv_jobs)
# ccache keeps its cache in the user's folder, with paths taken relative to this checkout,
# so a fresh clone of the same sources builds from the cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CTEST_OUTPUT_ON_FAILURE=1
run_t0=$(date +%s)
budget=3600
over_budget() { [ $(( $(date +%s) - run_t0 )) -gt "$budget" ]; }
budget_warning() {
  echo "WARNING: this run has taken more than $(( budget / 60 )) minutes; CI stops at 90" >&2
}
# Tells at the moment the hour passes, whichever stage is running.
( trap 'kill "$nap" 2>/dev/null; exit 0' TERM; sleep "$budget" & nap=$!; wait "$nap" && budget_warning ) &
watchdog=$!
trap 'kill "$watchdog" 2>/dev/null || true' EXIT
timings=""
stage_start() { stage_name="$1"; stage_t0=$(date +%s); echo "== $stage_name"; }
stage_end() {
  local took=$(( $(date +%s) - stage_t0 ))
  timings="$timings$(printf '%-34s %5ds' "$stage_name" "$took")\n"
  echo "== $stage_name took ${took}s"
}

stage_start "install packages"
jv_install_packages
stage_end

# Both builds link with lld, which takes less than half of the default linker's time for
# the forty-odd test and fuzz programs.
link_flags=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)

# The sanitizer build keeps line tables only: the sanitizers' reports still name file and
# line, and compiling takes a fifth less than with full debug information.
stage_start "sanitizer and fuzz build"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DJV_GUI=OFF -DJV_SANITIZE=ON -DJV_FUZZ=ON -DJV_BENCH=OFF -DJV_PCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only "${link_flags[@]}" >/dev/null
cmake --build build-san -j "$jobs"
stage_end

stage_start "sanitizer tests"
asan_log=$(mktemp)
if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-san -j "$jobs" --timeout 900 >"$asan_log" 2>&1; then
  cat "$asan_log"
  echo "sanitizer tests failed"
  exit 1
fi
tail -n 3 "$asan_log"
rm -f "$asan_log"
stage_end

stage_start "fuzz runs"
# One target per core at a time: each still runs for its full time, on a core of its own.
fuzz_one() {
  local t=$1 per=$2 name corpus work log
  name=$(basename "$t")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
  log=$(mktemp)
  if ! ASAN_OPTIONS=detect_leaks=0 "$t" -max_total_time="$per" -max_len=65536 -artifact_prefix="$work/" \
      "$work" >"$log" 2>&1; then
    echo "$(tail -n 40 "$log")
fuzz target $name failed (inputs in $work)"
    rm -f "$log"
    exit 255 # xargs starts no further target
  fi
  echo "-- $name for ${per}s: $(grep -E '^Done' "$log" || true)"
  rm -rf "$work" "$log"
}
export -f fuzz_one
targets=$(find build-san/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
count=$(echo "$targets" | grep -c . || true)
if [ "$count" -gt 0 ]; then
  per=$(( 60 / count )); [ "$per" -lt 2 ] && per=2; [ "$per" -gt 20 ] && per=20
  if ! echo "$targets" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' fuzz_one {} "$per"; then
    echo "fuzz runs failed"
    exit 1
  fi
fi
stage_end

# The tests' build has a folder of its own and leaves out debug information, which takes
# a third of GCC's time here, and optimises at -O1, which costs no more than -O0; the
# program's own build (scripts/build-and-run.sh) stays in build/ with debug information.
# Parsing the standard library, Qt and GoogleTest headers is three quarters of GCC's time
# on a source here: with the precompiled headers a source takes about a third less CPU
# time on a quiet machine (on a busy one, the page faults of loading GCC's large header
# image give most of that back).
stage_start "main build"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DJV_PCH=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" "${link_flags[@]}" >/dev/null
cmake --build build-test -j "$jobs"
stage_end

total=$(( $(date +%s) - run_t0 ))
printf '== stage timings\n%b%-34s %5ds\n' "$timings" "all stages" "$total"
if over_budget; then budget_warning; fi
echo "== main tests"
ctest --test-dir build-test -j "$jobs" --timeout 900
