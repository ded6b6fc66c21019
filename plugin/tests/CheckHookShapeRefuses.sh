#!/usr/bin/env bash
# Shows that CheckHookShape.sh passes the shipped DLL and refuses the two
# broken builds of the same sources, each for its own reason alone: built
# assuming finite math, the hook has lost its overflow guard; built for AVX,
# it is VEX-encoded, and its comparisons are counted all the same. It refuses
# a guard that tests for NaN alone too (an object assembled by hand), which
# makes the same comparisons and parity jumps as the real one.
#
#   CheckHookShapeRefuses.sh OBJDUMP SHIPPED_DLL FINITE_MATH_DLL AVX_DLL NAN_ONLY_GUARD
set -uo pipefail

if [ $# -ne 5 ]; then
  echo "CheckHookShapeRefuses.sh: usage: CheckHookShapeRefuses.sh OBJDUMP SHIPPED_DLL" \
       "FINITE_MATH_DLL AVX_DLL NAN_ONLY_GUARD" >&2
  exit 2
fi
objdump=$1 shipped=$2 finiteMath=$3 avx=$4 nanOnlyGuard=$5
check="$(dirname "$0")/CheckHookShape.sh"

errors=$(mktemp) || exit 2
trap 'rm -f "$errors"' EXIT

failures=0
fail() {
  echo "CheckHookShapeRefuses.sh: $*" >&2
  failures=$((failures + 1))
}

# Runs the check on DLL and sets status, report (its stdout) and refusals
# (its stderr), echoing both.
run_check() {
  report=$(bash "$check" "$objdump" "$1" 2>"$errors")
  status=$?
  refusals=$(<"$errors")
  echo "$report"
  [ -z "$refusals" ] || echo "$refusals"
}

comparisons_in() { sed -n 's/.* makes \([0-9]*\) floating-point comparisons .*/\1/p' <<<"$1"; }

# expect_refusal DLL TEXT: the check exits 1 with one refusal, holding TEXT.
expect_refusal() {
  run_check "$1"
  [ "$status" -eq 1 ] || fail "$1: the shape check exited $status, expected 1"
  [ "$(grep -c . <<<"$refusals")" -eq 1 ] && grep -qF "$2" <<<"$refusals" ||
    fail "$1: expected the one refusal '$2'"
}

run_check "$shipped"
[ "$status" -eq 0 ] && [ -z "$refusals" ] ||
  fail "$shipped: the shipped DLL fails the shape check (status $status)"
shippedComparisons=$(comparisons_in "$report")

expect_refusal "$finiteMath" "lacks the overflow guard"

expect_refusal "$avx" "holds VEX-encoded (AVX) instructions"
[ -n "$shippedComparisons" ] && [ "$(comparisons_in "$report")" = "$shippedComparisons" ] ||
  fail "$avx: counts '$(comparisons_in "$report")' comparisons, where the shipped DLL's same" \
       "code makes '$shippedComparisons'"

expect_refusal "$nanOnlyGuard" "lacks the overflow guard"

if [ "$failures" -ne 0 ]; then
  echo "CheckHookShapeRefuses.sh: $failures check(s) failed" >&2
  exit 1
fi
echo "CheckHookShapeRefuses.sh: the shape check passes the shipped DLL and refuses the three broken hooks"
