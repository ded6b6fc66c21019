#!/usr/bin/env bash
# Holds the gate-open half of the physics hook, as a DLL compiles it, to the
# shape the instruction budgets are counted for on the linux-x86 build:
# straight-line code with no call and no stack frame, at most the seven
# floating-point comparisons a physics step may make (five for the bands and
# the descent, two for the overflow guard), both of the guard's comparisons
# there, and nothing a processor with only SSE2 lacks.
#
#   CheckHookShape.sh OBJDUMP DLL
#
# Prints what it found; exits 1 naming each rule the code breaks, 2 when it
# cannot read the DLL. (Built for size, GCC called the band test twice, each
# call making six comparisons, and set up a frame on every step; built
# assuming finite math, it drops the guard, which the game then pays for with
# an infinity in a saved body's position.)
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "CheckHookShape.sh: usage: CheckHookShape.sh OBJDUMP DLL" >&2
  exit 2
fi
objdump=$1 dll=$2 symbol=vantrelPhysicsWithGateOpen maxComparisons=7 guardComparisons=2

listing=$("$objdump" -d --no-show-raw-insn "--disassemble=$symbol" "$dll") ||
  { echo "CheckHookShape.sh: $dll: objdump -d failed" >&2; exit 2; }
body=$(awk -v start="<$symbol>:" '$2 == start { inBody = 1; next } inBody && NF == 0 { exit } inBody' \
  <<<"$listing")
if [ -z "$body" ]; then
  echo "CheckHookShape.sh: $dll: no code found for $symbol" >&2
  exit 2
fi

# One pass over "address: mnemonic operands" lines. The floating-point
# comparisons are every form GCC may use for a float test: the flag-setting
# (u)comis of SSE and AVX, the mask-making cmp*ss/sd/ps/pd (objdump names
# them by predicate, cmpltss, vcmpunordss), whose result a select or a mask
# test branches on, and x87's compares, should the hook ever lose SSE math.
#
# The guard tests a value for finiteness as x - x compared unordered (zero
# for a finite x, NaN otherwise): an unordered compare whose operands are
# both such differences, directly followed by a parity jump. Each xmm
# register's contents is tracked as a value number through register copies,
# so "x - x" is a subtraction of two registers that hold the same value. A
# jump target may be entered with other contents: there every register is
# taken as unknown.
facts=$(awk '
  { address[n] = $1; sub(/:$/, "", address[n]); mnemonic[n] = $2; operands[n] = $3; n++ }
  $2 ~ /^j/ && $3 ~ /^[0-9a-f]+$/ { target[$3] = 1 }

  function valueOf(register) {
    if (!(register in value)) { value[register] = "v" (++fresh) }
    return value[register]
  }
  function writes(register, isSelfDifference) {
    value[register] = "v" (++fresh)
    selfDifference[register] = isSelfDifference
  }
  function report(key, i) { print key, address[i] ":", mnemonic[i], operands[i] }

  END {
    for (i = 0; i < n; i++) {
      m = mnemonic[i]; o = operands[i]
      if (address[i] in target) { delete value; delete selfDifference }
      split(o, r, ",")
      twoRegisters = o ~ /^%xmm[0-7],%xmm[0-7]$/
      threeRegisters = o ~ /^%xmm[0-7],%xmm[0-7],%xmm[0-7]$/

      if (m ~ /^call/) { report("call", i) }
      if (m ~ /^(push|pop|enter|leave)/ || (m ~ /^sub/ && o ~ /^\$0x[0-9a-f]+,%esp$/)) {
        report("frame", i)
      }
      if (m ~ /^v/ && m !~ /^ver[rw]$/) { report("vex", i) }
      if (m ~ /^v?u?comis[sd]$/ || (m ~ /^v?cmp[a-z_]*(ss|sd|ps|pd)$/ && o ~ /%[xyz]mm/) ||
          m ~ /^f[iu]?comi?p?p?$/ || m == "ftst") {
        report("comparison", i)
      }

      if (m ~ /^v?ucomis[sd]$/ && twoRegisters && selfDifference[r[1]] && selfDifference[r[2]] &&
          mnemonic[i + 1] ~ /^jn?p$/) {
        report("guard", i)
      }
      if (m ~ /^v?mov(aps|ups|apd|upd|dqa|dqu|ss|sd)$/ && twoRegisters) {
        value[r[2]] = valueOf(r[1]); selfDifference[r[2]] = selfDifference[r[1]]
      } else if (m ~ /^subs[sd]$/ && twoRegisters) {
        writes(r[2], valueOf(r[1]) == valueOf(r[2]))
      } else if (m ~ /^vsubs[sd]$/ && threeRegisters) {
        writes(r[3], valueOf(r[1]) == valueOf(r[2]))
      } else if (m !~ /comis/ && o ~ /%xmm[0-7]$/) {
        writes(substr(o, length(o) - 4), 0)
      }
    }
  }' <<<"$body")

failures=0
fail() {
  echo "CheckHookShape.sh: $dll: $symbol $*" >&2
  failures=$((failures + 1))
}
count() { grep -c "^$1 " <<<"$facts"; }
first() { grep -m1 "^$1 " <<<"$facts" | cut -d' ' -f2-; }

comparisons=$(count comparison)
guards=$(count guard)
echo "CheckHookShape.sh: $dll: $symbol makes $comparisons floating-point comparisons" \
     "(at most $maxComparisons), $guards of them the overflow guard's (needs $guardComparisons)"

[ "$(count call)" -eq 0 ] || fail "calls out on the hot path: $(first call)"
[ "$(count frame)" -eq 0 ] || fail "sets up a stack frame on the hot path: $(first frame)"
[ "$comparisons" -le "$maxComparisons" ] ||
  fail "makes $comparisons floating-point comparisons, more than $maxComparisons"
if [ "$guards" -lt "$guardComparisons" ]; then
  fail "lacks the overflow guard: $guards of its $guardComparisons unordered compares of x - x" \
       "followed by a parity jump (a build assuming finite math drops them)"
elif [ "$guards" -gt "$guardComparisons" ]; then
  fail "makes $guards unordered compares of x - x followed by a parity jump; the overflow guard" \
       "makes $guardComparisons"
fi
[ "$(count vex)" -eq 0 ] ||
  fail "holds VEX-encoded (AVX) instructions, which a processor with only SSE2 lacks: $(first vex)"

[ "$failures" -eq 0 ] || exit 1
