#!/usr/bin/env python3
"""Checks the x86-32 decoder against binutils objdump.

Two kinds of input:
  libraries   the .text sections of real compiled libraries, given as paths
  --random    byte streams from a fixed seed, shaped like instructions (legacy
              prefixes, escapes, VEX prefixes, then random bytes), for the
              corners of the encoding that compilers rarely reach

objdump disassembles the input; the decoder decodes the same bytes at every
address where objdump starts an instruction. Every such address is a point of
comparison, so after a refusal, or a stretch of data inside code, both are in
step again at objdump's next instruction. Each instruction counts as:
  agreed     the decoder accepted it with objdump's length
  disagreed  the decoder accepted it with another length        (must be 0)
  refused    the decoder gave length 0
  bad        objdump itself printed (bad)
  cut off    objdump printed .byte: an instruction cut off by the section end
  prefixes   objdump printed prefixes alone, ending an instruction there

For libraries the check also fails when the decoder accepts what objdump calls
(bad), or refuses more than --max-refused percent of objdump's instructions.
For random streams only disagreements fail: there the decoder knowingly
accepts some encodings objdump rejects (the vvvv, L and W fields of VEX forms
and MPX bound-register numbers are not checked) and refuses whole families
objdump knows (3DNow!, XOP, FMA4, EVEX).
"""

import argparse
import collections
import os
import random
import re
import subprocess
import sys
import tempfile

LINE = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f]{2}(?: [0-9a-f]{2})*)\s*(?:\t(.*))?$")
LEGACY_PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3}
MAX_LENGTH = 15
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


def parse_disassembly(output):
    """objdump's instructions as (address, bytes, text)."""
    instructions = []
    for line in output.splitlines():
        match = LINE.match(line)
        if match:
            address, raw, text = match.groups()
            instructions.append((int(address, 16), bytes.fromhex(raw.replace(" ", "")), text or ""))
    return instructions


def fwait_split(raw):
    """Where objdump shows fwait (9B), with any prefixes before it, and the x87
    instruction after it as one (fstcw is fwait; fnstcw), the processor and
    the decoder see two instructions. Returns the length of the first part,
    or None when raw is no such pair."""
    at = 0
    while at < len(raw) and raw[at] in LEGACY_PREFIXES:
        at += 1
    if at < len(raw) - 1 and raw[at] == 0x9B:
        return at + 1
    return None


class Code:
    """Bytes that objdump has disassembled: a file, where in it the code lies,
    and the address objdump gave the code's first byte."""

    def __init__(self, name, path, offset, size, vma):
        self.name, self.path, self.offset, self.size, self.vma = name, path, offset, size, vma
        with open(path, "rb") as handle:
            handle.seek(offset)
            self.bytes = handle.read(size)
        if len(self.bytes) != size:
            fail(f"{path}: the code lies beyond the end of the file")

    def decode(self, decoder, offsets):
        answer = run([decoder, self.path, str(self.offset), str(self.size)], "".join(f"{at}\n" for at in offsets))
        lengths = [int(value) for value in answer.split()]
        if len(lengths) != len(offsets):
            fail(f"{self.name}: the decoder answered {len(lengths)} of {len(offsets)} offsets")
        return dict(zip(offsets, lengths))


def compare(code, instructions, decoder):
    """Counts, and the problems found as (kind, description)."""
    starts = []
    for address, raw, _ in instructions:
        at = address - code.vma
        if at < 0 or code.bytes[at : at + len(raw)] != raw:
            fail(f"{code.name}: objdump's bytes at {address:#x} do not match the file")
        starts.append(at)
    splits = [at + fwait_split(raw) for at, (_, raw, _) in zip(starts, instructions) if fwait_split(raw)]
    lengths = code.decode(decoder, sorted(set(starts + splits)))

    counts = collections.Counter()
    problems = []
    for at, (address, raw, text) in zip(starts, instructions):
        length = lengths[at]
        window = code.bytes[at : at + MAX_LENGTH].hex(" ")
        split = fwait_split(raw)
        if "(bad)" in text:
            counts["bad"] += 1
            if length:
                counts["accepted bad"] += 1
                problems.append(("accepted bad", f"  {address:#010x}: accepted ({length} bytes) objdump's {text!r}: {window}"))
        elif text.startswith(".byte"):
            counts["cut off"] += 1
        elif raw[-1] in LEGACY_PREFIXES and all(byte in LEGACY_PREFIXES or byte == 0x9B for byte in raw):
            # objdump takes fwait for a prefix too, and ends an "instruction"
            # after prefixes it cannot combine with what follows (9B 2E 9B).
            counts["prefixes alone"] += 1
        elif length == 0:
            counts["refused"] += 1
        elif length == len(raw):
            counts["agreed"] += 1
        elif split and length == split and lengths[at + split] == len(raw) - split:
            counts["agreed"] += 1
            counts["fwait pairs"] += 1
        else:
            counts["disagreed"] += 1
            problems.append(("disagreed", f"  {address:#010x}: decoder {length}, objdump {len(raw)} ({text}): {window}"))
    counts["compared"] = len(instructions)
    return counts, problems


def report(name, counts, problems):
    decodedByObjdump = counts["compared"] - counts["bad"] - counts["cut off"] - counts["prefixes alone"]
    refusedShare = 100.0 * counts["refused"] / decodedByObjdump if decodedByObjdump else 0.0
    print(
        f"{name}: {counts['compared']} instructions compared, {counts['agreed']} agreed "
        f"({counts['fwait pairs']} as fwait pairs), {counts['disagreed']} disagreed, "
        f"{counts['refused']} refused ({refusedShare:.3f}%), {counts['bad']} (bad) in objdump "
        f"({counts['accepted bad']} accepted), {counts['cut off']} cut off, "
        f"{counts['prefixes alone']} prefixes alone"
    )
    for _, problem in problems[:SHOW]:
        print(problem)
    if len(problems) > SHOW:
        print(f"  ... and {len(problems) - SHOW} more")
    return refusedShare


def check_library(library, args):
    if not os.path.isfile(library):
        fail(f"{library}: missing (scripts/install-deps.sh installs g++-multilib and wine32)")
    text = None
    for line in run([args.objdump, "-h", "-w", library]).splitlines():
        fields = line.split()
        if len(fields) >= 7 and fields[1] == ".text":
            text = int(fields[3], 16), int(fields[5], 16), int(fields[2], 16)
    if text is None:
        fail(f"{library}: no .text section")
    vma, offset, size = text
    code = Code(os.path.basename(library), library, offset, size, vma)
    output = run([args.objdump, "-d", "-w", "-z", "-M", "intel", "--insn-width=16", "-j", ".text", library])
    instructions = parse_disassembly(output)
    if not instructions:
        fail(f"{library}: objdump printed no instructions")
    counts, problems = compare(code, instructions, args.decoder)
    refusedShare = report(code.name, counts, problems)
    failed = counts["disagreed"] or counts["accepted bad"] or refusedShare > args.max_refused
    return counts, failed


def instruction_shaped(generator, size):
    stream = bytearray()
    while len(stream) < size:
        for _ in range(generator.choice([0, 0, 0, 1, 1, 2, 3])):
            stream.append(generator.choice(sorted(LEGACY_PREFIXES)))
        escape = generator.random()
        if escape < 0.3:
            stream += b"\x0f"
        elif escape < 0.4:
            stream += b"\x0f\x38"
        elif escape < 0.5:
            stream += b"\x0f\x3a"
        elif escape < 0.6:
            stream += bytes([0xC5, generator.randrange(0xC0, 0x100)])
        elif escape < 0.7:
            stream += bytes([0xC4, 0xE0 | generator.randrange(1, 4), generator.randrange(256)])
        stream += bytes(generator.randrange(256) for _ in range(12))
    return bytes(stream[:size])


def check_random(stream, args, directory):
    try:
        seed, size = (int(field) for field in stream.split(":"))
    except ValueError:
        fail(f"--random {stream}: expected SEED:BYTES")
    path = os.path.join(directory, f"random-{seed}.bin")
    with open(path, "wb") as handle:
        handle.write(instruction_shaped(random.Random(seed), size))
    code = Code(f"random stream {seed}", path, 0, size, 0)
    output = run([args.objdump, "-D", "-w", "-b", "binary", "-m", "i386", "-M", "intel", "--insn-width=16", path])
    # The last instructions may run into the end of the stream, where objdump
    # and the decoder's padding see different bytes.
    instructions = [entry for entry in parse_disassembly(output) if entry[0] <= size - MAX_LENGTH]
    counts, problems = compare(code, instructions, args.decoder)
    report(code.name, counts, [problem for problem in problems if problem[0] == "disagreed"])
    return counts, bool(counts["disagreed"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--decoder", required=True, help="path of the x86_decode_lengths program")
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--max-refused", type=float, default=1.0, help="percent of a library's instructions")
    parser.add_argument("--random", action="append", default=[], metavar="SEED:BYTES")
    parser.add_argument("libraries", nargs="*")
    args = parser.parse_args()
    if not os.access(args.decoder, os.X_OK):
        fail(f"{args.decoder}: not an executable decoder program")
    if not args.libraries and not args.random:
        fail("give at least one library or --random SEED:BYTES")

    total = collections.Counter()
    failed = False
    for library in args.libraries:
        counts, libraryFailed = check_library(library, args)
        total.update(counts)
        failed = failed or libraryFailed
    with tempfile.TemporaryDirectory() as directory:
        for stream in args.random:
            counts, streamFailed = check_random(stream, args, directory)
            total.update(counts)
            failed = failed or streamFailed
    print(
        f"total: {total['compared']} compared, {total['agreed']} agreed, {total['disagreed']} disagreed, "
        f"{total['refused']} refused, {total['bad']} (bad), {total['accepted bad']} (bad) accepted"
    )
    if failed:
        print("FAILED: see the lines above")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
