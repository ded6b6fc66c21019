#!/usr/bin/env bash
# Counts the machine instructions one physics call executes undetoured and on
# each path through the detour and PhysicsHook (gate closed, mode value above
# and below the band, plain glide, lift-up, lift-down) under callgrind, and
# prints the extra instructions per call over the undetoured call. The count
# is exact and the same on any machine for the same build.
#
#   scripts/count-hook-instructions.sh [BUILD_DIR] [--check]
#
# BUILD_DIR is a linux-x86 build folder (default build/linux-x86) in which
# hook_instruction_count has been built. With --check the script exits 1 when
# a case exceeds its budget of extra instructions.
set -euo pipefail

build_dir=build/linux-x86
check=0
for argument in "$@"; do
  case $argument in
    --check) check=1 ;;
    -*) echo "count-hook-instructions.sh: unknown option '$argument'" >&2; exit 2 ;;
    *) build_dir=$argument ;;
  esac
done

program="$build_dir/hotpath/hook_instruction_count"
if [ ! -x "$program" ]; then
  echo "count-hook-instructions.sh: $program not found: configure and build the linux-x86 preset" \
       "(cmake --build --preset linux-x86 --target hook_instruction_count)" >&2
  exit 2
fi
# Instructions executed inside HookCaseRunner::CallRepeatedly for a number of
# calls. Two call counts are measured and subtracted, so that the loop's
# entry and exit cancel and exactly one call's worth per call remains.
count() {
  "$(dirname "$0")/count-instructions.sh" 'HookCaseRunner::CallRepeatedly*' "$program" "$1" "$2"
}

few=1000
many=11000
declare -A per_call
cases=(direct gate_closed above_band below_band glide lift_up lift_down)
for name in "${cases[@]}"; do
  low=$(count "$name" $few)
  high=$(count "$name" $many)
  per_call[$name]=$(( (high - low) / (many - few) ))
  if [ $(( (high - low) % (many - few) )) -ne 0 ]; then
    echo "count-hook-instructions.sh: $name does not execute the same instructions on every call" >&2
    exit 1
  fi
done

# One instruction over the floor of compiled code with the tests in the order
# the glide takes them (gate, lower band limit, upper limit, descent, lift
# bands): the gate test and the two jumps of the detour and the trampoline
# alone are 5; the lower band test and its exit 3 more; the upper test 2 more.
# A descending call in the band measures 30 to 33 without the guard against
# non-finite results, lift-down testing both lift bands; the guard adds 12 to
# each: the movement kept as read (a load and a copy), two subtractions with
# their copies and one unordered comparison for the scaled movement, one
# subtraction with its copy and one for the new vertical speed.
declare -A budget=([gate_closed]=6 [above_band]=11 [below_band]=9 [glide]=44 [lift_up]=43
                   [lift_down]=46)
over=0
printf '%-12s %14s %12s %8s\n' case instr/call extra budget
for name in "${cases[@]}"; do
  extra=$(( per_call[$name] - per_call[direct] ))
  if [ "$name" = direct ]; then
    printf '%-12s %14d %12s %8s\n' "$name" "${per_call[$name]}" - -
    continue
  fi
  mark=""
  if [ "$extra" -gt "${budget[$name]}" ]; then
    mark="  over budget"
    over=1
  fi
  printf '%-12s %14d %12d %8d%s\n' "$name" "${per_call[$name]}" "$extra" "${budget[$name]}" "$mark"
done

if [ $check -eq 1 ] && [ $over -eq 1 ]; then
  echo "count-hook-instructions.sh: a path through PhysicsHook runs more instructions than its budget" >&2
  exit 1
fi
