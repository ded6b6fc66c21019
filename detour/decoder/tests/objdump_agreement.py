#!/usr/bin/env python3
"""Checks the x86-32 decoder against binutils objdump over real compiled code.

For each library it disassembles the .text section with objdump, decodes the
same bytes with the decoder at every address where objdump starts an
instruction, and counts:
  agreed     the decoder accepted the instruction with objdump's length
  disagreed  the decoder accepted it with another length        (must be 0)
  refused    the decoder gave length 0
  bad        objdump itself printed (bad); the decoder must refuse these too
  cut off    objdump showed .byte for an instruction cut off by the section end

Because every objdump instruction start is a point of comparison, a refusal
or a stretch of data in the code resynchronises at objdump's next
instruction. The check fails on any disagreement, on any acceptance of what
objdump calls (bad), or when more than --max-refused percent of objdump's
instructions are refused.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

LINE = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f]{2}(?: [0-9a-f]{2})*)\s*(?:\t(.*))?$")
SHOW = 10


def fail(message):
    print(f"objdump_agreement: {message}", file=sys.stderr)
    sys.exit(2)


def run(command, stdin=None):
    try:
        result = subprocess.run(command, input=stdin, capture_output=True, text=True, check=False)
    except OSError as error:
        fail(f"cannot run {command[0]}: {error}")
    if result.returncode != 0:
        fail(f"{' '.join(command)} failed: {result.stderr.strip()}")
    return result.stdout


def text_section(objdump, library):
    """(vma, file offset, size) of the library's .text section."""
    for line in run([objdump, "-h", "-w", library]).splitlines():
        fields = line.split()
        if len(fields) >= 7 and fields[1] == ".text":
            return int(fields[3], 16), int(fields[5], 16), int(fields[2], 16)
    fail(f"{library}: no .text section")


def disassemble(objdump, library):
    """objdump's instructions as (address, bytes, text)."""
    output = run([objdump, "-d", "-w", "-z", "-M", "intel", "--insn-width=16", "-j", ".text", library])
    instructions = []
    for line in output.splitlines():
        match = LINE.match(line)
        if match:
            address, raw, text = match.groups()
            instructions.append((int(address, 16), bytes.fromhex(raw.replace(" ", "")), text or ""))
    return instructions


def check_library(library, args):
    if not os.path.isfile(library):
        fail(f"{library}: missing (scripts/install-deps.sh installs g++-multilib and wine32)")
    vma, offset, size = text_section(args.objdump, library)
    with open(library, "rb") as handle:
        handle.seek(offset)
        section = handle.read(size)
    instructions = disassemble(args.objdump, library)
    if not instructions:
        fail(f"{library}: objdump printed no instructions")

    offsets = []
    for address, raw, _ in instructions:
        at = address - vma
        if at < 0 or section[at : at + len(raw)] != raw:
            fail(f"{library}: objdump's bytes at {address:#x} do not match the file")
        offsets.append(at)
    # objdump shows fwait and the x87 instruction after it as one (fstcw is
    # fwait; fnstcw), where the processor and the decoder see two: such a pair
    # agrees when the instruction after the 9B has the rest of the length.
    offsets += [at + 1 for at, (_, raw, _) in zip(offsets, instructions) if raw[0] == 0x9B and len(raw) > 1]
    decoded = run([args.decoder, library, str(offset), str(size)], "\n".join(map(str, offsets)) + "\n")
    lengths = [int(value) for value in decoded.split()]
    if len(lengths) != len(offsets):
        fail(f"{library}: the decoder answered {len(lengths)} of {len(offsets)} offsets")
    afterWait = dict(zip(offsets[len(instructions) :], lengths[len(instructions) :]))

    counts = collections.Counter()
    problems = []
    refusedBytes = collections.Counter()
    for (address, raw, text), length in zip(instructions, lengths):
        window = section[address - vma : address - vma + 15].hex(" ")
        if "(bad)" in text:
            counts["bad"] += 1
            if length:
                counts["accepted bad"] += 1
                problems.append(f"  {address:#010x}: accepted ({length} bytes) what objdump calls {text!r}: {window}")
        elif text.startswith(".byte"):
            # objdump's way of showing an instruction cut off by the end of the section.
            counts["cut off"] += 1
        elif length == 0:
            counts["refused"] += 1
            refusedBytes[f"{raw[:4].hex(' ')}: {text.split()[0] if text else ''}"] += 1
        elif length == len(raw):
            counts["agreed"] += 1
        elif raw[0] == 0x9B and length == 1 and afterWait[address - vma + 1] == len(raw) - 1:
            counts["agreed"] += 1
            counts["fwait pairs"] += 1
        else:
            counts["disagreed"] += 1
            problems.append(f"  {address:#010x}: decoder {length}, objdump {len(raw)} ({text}): {window}")

    decodedByObjdump = len(instructions) - counts["bad"] - counts["cut off"]
    refusedShare = 100.0 * counts["refused"] / decodedByObjdump if decodedByObjdump else 0.0
    print(
        f"{os.path.basename(library)}: {len(instructions)} instructions compared, "
        f"{counts['agreed']} agreed, {counts['disagreed']} disagreed, "
        f"{counts['refused']} refused ({refusedShare:.3f}%), "
        f"{counts['bad']} (bad) in objdump, {counts['accepted bad']} of them accepted, "
        f"{counts['fwait pairs']} fwait pairs, {counts['cut off']} cut off by the section end"
    )
    for problem in problems[:SHOW]:
        print(problem)
    if len(problems) > SHOW:
        print(f"  ... and {len(problems) - SHOW} more")
    if refusedBytes and args.verbose:
        for pattern, number in refusedBytes.most_common(SHOW):
            print(f"  refused {number}x {pattern}")
    return counts, decodedByObjdump, refusedShare


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--decoder", required=True, help="path of the x86_decode_lengths program")
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--max-refused", type=float, default=1.0, help="percent of objdump's instructions")
    parser.add_argument("--verbose", action="store_true", help="list the most frequent refusals")
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args()
    if not os.access(args.decoder, os.X_OK):
        fail(f"{args.decoder}: not an executable decoder program")

    total = collections.Counter()
    failed = False
    for library in args.libraries:
        counts, decodedByObjdump, refusedShare = check_library(library, args)
        total.update(counts)
        total["compared"] += decodedByObjdump + counts["bad"] + counts["cut off"]
        if counts["disagreed"] or counts["accepted bad"] or refusedShare > args.max_refused:
            failed = True
    print(
        f"total: {total['compared']} compared, {total['agreed']} agreed, {total['disagreed']} disagreed, "
        f"{total['refused']} refused, {total['bad']} (bad), {total['accepted bad']} (bad) accepted"
    )
    if failed:
        print(f"FAILED: a disagreement, an accepted (bad) or more than {args.max_refused}% refused")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
