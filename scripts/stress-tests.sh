#!/usr/bin/env bash
# Runs one test program many times at once, to show whether its outcome holds
# on a busy machine: every run gets a HOME folder of its own, and at the end
# the script prints how many runs failed and which tests failed in them.
#
#   scripts/stress-tests.sh [-n RUNS] PROGRAM [ARGUMENTS...]
#
# RUNS defaults to three times the machine's cores. ARGUMENTS go to every run
# (for instance --gtest_filter=SendConfigurationTest.*). The logs of failed
# runs are kept and their folder is named; the exit status is 1 when any run
# failed.
set -uo pipefail

runs=$((3 * $(nproc)))
if [ "${1:-}" = "-n" ]; then
  runs=${2:?"-n needs a number"}
  shift 2
fi
case "$runs" in
  '' | *[!0-9]* | 0) echo "RUNS must be a positive number" >&2; exit 2 ;;
esac
program=${1:?"usage: $0 [-n RUNS] PROGRAM [ARGUMENTS...]"}
shift
[ -x "$program" ] || { echo "not a program: $program" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/stress-tests-XXXXXX")
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

start=$(date +%s)
# Each run writes its own exit status: the shell's memory of finished children
# is not to be trusted once their process ids have been taken by other processes.
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/home-$i"
  (
    HOME="$work/home-$i" "$program" "$@" >"$work/run-$i.log" 2>&1
    echo "$?" >"$work/status-$i"
  ) &
done
wait

failed=0
for i in $(seq 1 "$runs"); do
  status=$(cat "$work/status-$i" 2>/dev/null)
  if [ "$status" = 0 ]; then
    rm -f "$work/run-$i.log"
  else
    failed=$((failed + 1))
  fi
  rm -rf "$work/home-$i" "$work/status-$i"
done
took=$(($(date +%s) - start))

echo "$(basename "$program"): $runs runs at once, $failed failed (${took}s)"
if [ "$failed" -eq 0 ]; then
  rm -rf "$work"
  exit 0
fi
for log in "$work"/run-*.log; do
  tests=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$log" | sort -u | tr '\n' ' ')
  echo "  $(basename "$log" .log): ${tests:-no failed test named (crash or time-out?)}"
done
echo "failed tests, with the number of runs they failed in:"
for log in "$work"/run-*.log; do
  sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$log" | sort -u
done | sort | uniq -c | sort -rn | sed 's/^/  /'
echo "logs of the failed runs: $work"
exit 1
