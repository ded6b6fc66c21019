#!/usr/bin/env bash
# Counts the machine instructions vantrel-cfg spends judging each shape of
# settings file (checker/bench/ReadingShapes.h) at two sizes four times apart,
# under callgrind, and prints how many times as many the larger one costs.
# Linear work costs about four times as much; work that goes over the rest
# of a line for every word costs about sixteen. The count is exact and the
# same on any machine for the same build.
#
#   checker/bench/count-reading-work.sh PROGRAM [--check]
#
# PROGRAM is the built vantrel_cfg_reading_work. With --check the script
# exits 1 when a shape costs more than five times as much at four times the
# size.
set -euo pipefail

program=
check=0
for argument in "$@"; do
  case $argument in
    --check) check=1 ;;
    -*) echo "count-reading-work.sh: unknown option '$argument'" >&2; exit 2 ;;
    *) program=$argument ;;
  esac
done
if [ -z "$program" ] || [ ! -x "$program" ]; then
  echo "count-reading-work.sh: '${program}' is not the built vantrel_cfg_reading_work" \
       "(cmake --build --preset host --target vantrel_cfg_reading_work)" >&2
  exit 2
fi
# Instructions executed inside JudgeForCount for one shape and size.
count() {
  "$(dirname "$0")/../../scripts/count-instructions.sh" 'JudgeForCount*' "$program" "$1" "$2"
}

shapes=$("$program" 2>&1 | sed -n 's/^SHAPE is one of: *//p' || true)
if [ -z "$shapes" ]; then
  echo "count-reading-work.sh: $program lists no shapes" >&2
  exit 1
fi

small=16384
large=$((4 * small))
# Hundredths: 500 is five times as much.
limit=500
failed=0
printf '%-24s %14s %14s %7s\n' shape "$small bytes" "$large bytes" ratio
for shape in $shapes; do
  low=$(count "$shape" $small)
  high=$(count "$shape" $large)
  ratio=$(( high * 100 / low ))
  printf '%-24s %14d %14d %4d.%02d\n' "$shape" "$low" "$high" $((ratio / 100)) $((ratio % 100))
  if [ "$ratio" -gt "$limit" ]; then
    echo "  $shape: $large bytes cost more than five times what $small bytes do" >&2
    failed=1
  fi
done
if [ "$check" -eq 1 ] && [ "$failed" -ne 0 ]; then
  exit 1
fi
