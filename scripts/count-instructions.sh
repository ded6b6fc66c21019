#!/usr/bin/env bash
# Prints the machine instructions a program executes inside the functions
# whose names match PATTERN (and whatever they call), counted by callgrind:
# exact, and the same on any machine for the same build. The one counter
# behind the hook's budgets and the checker's linear reading.
#
#   scripts/count-instructions.sh PATTERN PROGRAM [ARGUMENT...]
#
# Exits 1, printing callgrind's log, when the program fails under it. Code
# that rewrites code (the detour) is noticed wherever it writes.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "count-instructions.sh: usage: count-instructions.sh PATTERN PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null 2>&1; then
  echo "count-instructions.sh: valgrind is not installed (scripts/install-deps.sh)" >&2
  exit 2
fi
pattern=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! valgrind --tool=callgrind --smc-check=all --collect-atstart=no --toggle-collect="$pattern" \
      --callgrind-out-file="$work/out" "$@" >"$work/log" 2>&1; then
  echo "count-instructions.sh: $* failed under callgrind:" >&2
  cat "$work/log" >&2
  exit 1
fi
total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/out")
if [ -z "$total" ]; then
  echo "count-instructions.sh: callgrind gave no instruction total for $*" >&2
  exit 1
fi
echo "$total"
