#!/usr/bin/env bash
# The stress script counts each run by that run's own exit status: runs that pass,
# fail or crash are told apart, however many there are and in whatever order they end.
set -uo pipefail
script=${1:?"usage: $0 STRESS-SCRIPT"}
work=$(mktemp -d "${TMPDIR:-/tmp}/stress-count-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A test program stand-in: the run whose HOME ends in a multiple of three fails,
# one more ends by a signal, every other run passes after a moment; runs end out of order.
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
n=${HOME##*-}
sleep "0.$(( (17 * n) % 10 ))"
echo "[  PASSED  ] 1 test."
if [ $(( n % 3 )) -eq 0 ]; then echo "[  FAILED  ] Fake.Test$n"; exit 1; fi
if [ "$n" -eq 10 ]; then kill -SEGV $$; fi
exit 0
PROGRAM
chmod +x "$work/program"

check() {  # runs, expected failed
  local out status
  out=$(TMPDIR="$work" bash "$script" -n "$1" "$work/program" 2>&1)
  status=$?
  if ! grep -q "^program: $1 runs at once, $2 failed" <<<"$out"; then
    echo "expected $2 of $1 runs failed, got:"; echo "$out"; exit 1
  fi
  local want=0; [ "$2" -gt 0 ] && want=1
  [ "$status" -eq "$want" ] || { echo "exit status $status, expected $want"; exit 1; }
}

check 2 0
check 12 5   # 3, 6, 9, 12 fail; 10 crashes
check 40 14  # 13 multiples of three, and 10
echo "stress script counts: ok"
