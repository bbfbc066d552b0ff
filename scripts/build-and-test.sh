#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the libraries below the forms and their tests under AddressSanitizer and UBSan;
#  2. the fuzz targets (clang, libFuzzer), each for a few seconds;
#  3. the main build and every test through ctest, whose summary comes last.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
jobs=$(jv_jobs)
# ccache keeps its cache in the user's folder, with paths taken relative to this checkout,
# so a fresh clone of the same sources builds from the cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CTEST_OUTPUT_ON_FAILURE=1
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

stage_start "sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJV_GUI=OFF -DJV_SANITIZE=ON -DJV_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
asan_log=$(mktemp)
if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j "$jobs" --timeout 900 >"$asan_log" 2>&1; then
  cat "$asan_log"
  echo "sanitizer tests failed"
  exit 1
fi
tail -n 3 "$asan_log"
rm -f "$asan_log"
stage_end

stage_start "fuzz build and runs"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DJV_GUI=OFF -DJV_FUZZ=ON -DJV_TESTS=OFF -DJV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
targets=$(find build-fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
count=$(echo "$targets" | grep -c . || true)
if [ "$count" -gt 0 ]; then
  per=$(( 60 / count )); [ "$per" -lt 2 ] && per=2; [ "$per" -gt 20 ] && per=20
  for t in $targets; do
    name=$(basename "$t")
    corpus="fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
    echo "-- $name for ${per}s"
    log=$(mktemp)
    if ! ASAN_OPTIONS=detect_leaks=0 "$t" -max_total_time="$per" -max_len=65536 -artifact_prefix="$work/" \
        "$work" >"$log" 2>&1; then
      tail -n 40 "$log"
      echo "fuzz target $name failed"
      exit 1
    fi
    grep -E '^Done' "$log" || true
    rm -rf "$work" "$log"
  done
fi
stage_end

stage_start "main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
stage_end

printf '== stage timings\n%b' "$timings"
echo "== main tests"
ctest --test-dir build -j "$jobs" --timeout 900
