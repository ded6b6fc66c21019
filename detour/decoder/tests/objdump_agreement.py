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
For random streams only disagreements fail: there objdump accepts much that
processors refuse (reserved VEX fields among them), and the decoder refuses
whole families objdump knows (3DNow!, XOP, FMA4, EVEX).

With --zydis, the random streams are also decoded by Zydis at the same
addresses. Zydis checks the reserved fields of an encoding as a processor
does, so there each instruction that one of the two accepts and the other
refuses must match a listed, explained difference (ZYDIS_DIFFERENCES below),
and the two must never accept one instruction with different lengths.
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

# Where the decoder and Zydis knowingly differ on random bytes: (who accepts,
# why, which encodings). Anything else that one accepts and the other refuses
# fails the check.
X87 = range(0xD8, 0xE0)
ZYDIS_DIFFERENCES = [
    # The decoder's known gaps in what it checks:
    ("decoder only", "VEX.W not checked (Zydis takes the other W)", lambda e: e.otherWAccepted),
    ("decoder only", "VSIB rules of the gathers not checked", lambda e: e.vexForm("0f38", range(0x90, 0x94))),
    # 0F 1A/1B are hint nops to the decoder; Zydis reads them as MPX, with
    # four bound registers and forms tied to prefixes.
    ("decoder only", "0F 1A/1B hint nops that are no MPX form", lambda e: e.legacy("0f", (0x1A, 0x1B))),
    ("decoder only", "getsec with a prefix", lambda e: e.legacy("0f", (0x37,)) and e.prefixes),
    # Group 7's register forms ignore F2 and F3 to the decoder; Zydis gives
    # some of those encodings to other instructions and refuses the rest.
    ("decoder only", "group 7 register forms with F2 or F3",
     lambda e: e.legacy("0f", (0x01,), (0xF3, 0xF2)) and e.register),
    # What the decoder refuses on purpose:
    ("zydis only", "salc (undocumented)", lambda e: e.legacy("", (0xD6,))),
    ("zydis only", "undocumented x87 register forms (fstp1, fcom2, fxch4, fneni...)",
     lambda e: e.legacy("", X87) and e.register and (e.opcode, e.reg) in {(0xD9, 3), (0xDB, 4), (0xDC, 2), (0xDC, 3), (0xDD, 1), (0xDE, 2), (0xDF, 1), (0xDF, 2), (0xDF, 3)}),
    ("zydis only", "fence aliases other than F0 and F8 (mfence, sfence)",
     lambda e: e.legacy("0f", (0xAE,), (None,)) and e.register and e.reg in (6, 7)),
    ("zydis only", "xbegin, a branch the relocator cannot move", lambda e: e.legacy("", (0xC7,)) and e.register and e.reg == 7),
    ("zydis only", "movq2dq / movdq2q", lambda e: e.legacy("0f", (0xD6,), (0xF3, 0xF2)) and e.register),
    ("zydis only", "bsf / bsr with F2", lambda e: e.legacy("0f", (0xBC, 0xBD), (0xF2,))),
    ("zydis only", "prefetch with a register operand (a nop to Zydis)", lambda e: e.legacy("0f", (0x0D,)) and e.register),
    # AMD-only families the decoder does not take.
    ("zydis only", "XOP", lambda e: e.legacy("", (0x8F,)) and e.reg != 0),
    ("zydis only", "3DNow!", lambda e: e.legacy("0f", (0x0F,))),
    ("zydis only", "SSE4a", lambda e: e.legacy("0f", (0x78, 0x79), (0x66, 0xF2)) or e.legacy("0f", (0x2B,), (0xF3, 0xF2))),
    ("zydis only", "FMA4 and vpermil2ps/pd", lambda e: e.vexForm("0f3a", range(0x48, 0x4A)) or e.vexForm("0f3a", range(0x5C, 0x80))),
    # Extensions newer than the decoder's tables.
    ("zydis only", "EVEX (62 with a register-form byte after it)", lambda e: e.legacy("", (0x62,)) and e.register),
    ("zydis only", "AVX-512 opmask instructions in VEX form",
     lambda e: e.vexForm("0f", list(range(0x41, 0x4C)) + list(range(0x90, 0x94)) + [0x98, 0x99])
     or e.vexForm("0f3a", range(0x30, 0x34))),
    ("zydis only", "VIA PadLock", lambda e: e.legacy("0f", (0xA6, 0xA7)) and e.register),
    ("zydis only", "enclv, pconfig, invlpgb, tlbsync",
     lambda e: e.legacy("0f", (0x01,), (None,)) and e.modrm in (0xC0, 0xC5, 0xFE, 0xFF)),
    ("zydis only", "AVX-VNNI", lambda e: e.vexForm("0f38", range(0x50, 0x54))),
    ("zydis only", "CET shadow stacks, MOVDIRI, MOVDIR64B, ENQCMD, Key Locker",
     lambda e: e.legacy("0f38", (0xF5,), (0x66,)) or e.legacy("0f38", (0xF6,), (None,)) or e.legacy("0f38", (0xF8,), (0x66, 0xF3, 0xF2))
     or e.legacy("0f38", (0xF9,), (None,)) or e.legacy("0f38", list(range(0xD8, 0xE0)) + [0xFA, 0xFB], (0xF3,)) or e.legacy("0f", (0x01,), (0xF3,))),
]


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


def prefixes_moved(raw, split):
    """Whether objdump's fwait pair carries prefixes that the processor gives
    the fwait (before it) or that stand alone after it."""
    return split > 1 or raw[split] in LEGACY_PREFIXES or raw[split] == 0x9B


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
        elif split and length == split and (lengths[at + split] == 0 or prefixes_moved(raw, split)):
            # The fwait agrees; objdump's x87 half is no instruction to the
            # decoder, or objdump moved prefixes across the fwait onto it
            # (67 9B DD .., 9B F0 DF ..), where the processor reads the x87
            # bytes without them: that half has nothing to compare.
            counts["agreed"] += 1
            counts["fwait pairs"] += 1
            counts["x87 half not compared"] += 1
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
        f"({counts['fwait pairs']} as fwait pairs, {counts['x87 half not compared']} of them with the x87 half not "
        f"compared), {counts['disagreed']} disagreed, "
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


class Encoding:
    """The opcode of an instruction's bytes, as far as the listed differences
    need it: legacy prefixes, then a VEX prefix or the 0F escapes, the opcode
    byte and the ModRM byte after it (None when the bytes run out)."""

    def __init__(self, raw):
        self.raw = raw
        self.wAt = None  # where VEX.W is, in a three-byte VEX prefix
        at = 0
        self.prefixes = []
        while at < len(raw) and raw[at] in LEGACY_PREFIXES:
            self.prefixes.append(raw[at])
            at += 1
        repeat = [byte for byte in self.prefixes if byte in (0xF2, 0xF3)]
        self.mandatory = repeat[-1] if repeat else (0x66 if 0x66 in self.prefixes else None)
        self.vex = None
        self.map = ""
        if at + 2 < len(raw) and raw[at] in (0xC4, 0xC5) and raw[at + 1] >= 0xC0:
            if raw[at] == 0xC5:
                payload, self.map = raw[at + 1], "0f"
                at += 2
            else:
                self.map = {1: "0f", 2: "0f38", 3: "0f3a"}.get(raw[at + 1] & 0x1F, "reserved")
                payload = raw[at + 2]
                self.wAt = at + 2
                at += 3
            self.vex = {
                "W": payload >> 7 if self.wAt else 0,
                "vvvv": (~payload >> 3) & 0xF,
                "L": (payload >> 2) & 1,
                "pp": [None, 0x66, 0xF3, 0xF2][payload & 3],
            }
            self.mandatory = self.vex["pp"]
        elif at + 1 < len(raw) and raw[at] == 0x0F:
            at += 1
            self.map = "0f"
            if at + 1 < len(raw) and raw[at] in (0x38, 0x3A):
                self.map = "0f38" if raw[at] == 0x38 else "0f3a"
                at += 1
        self.opcode = raw[at] if at < len(raw) else None
        self.modrm = raw[at + 1] if at + 1 < len(raw) else None
        self.reg = None if self.modrm is None else (self.modrm >> 3) & 7
        self.register = self.modrm is not None and self.modrm >= 0xC0
        self.otherWAccepted = False  # set when Zydis takes the bytes with VEX.W flipped

    def legacy(self, map, opcodes, mandatory=(None, 0x66, 0xF3, 0xF2)):
        return not self.vex and self.map == map and self.opcode in opcodes and self.mandatory in mandatory

    def vexForm(self, map, opcodes):
        return self.vex and self.map == map and self.opcode in opcodes

    def flippedW(self):
        flipped = bytearray(self.raw)
        flipped[self.wAt] ^= 0x80
        return bytes(flipped)

    def key(self):
        kind = "vex" if self.vex else "legacy"
        prefix = f"{self.mandatory:02x}" if self.mandatory else "--"
        detail = ""
        if self.vex:
            detail = f" W{self.vex['W']} L{self.vex['L']} vvvv{self.vex['vvvv']:x}"
        form = "reg" if self.register else "mem"
        return f"{kind} {self.map or '1byte'} {self.opcode if self.opcode is None else format(self.opcode, '02x')} /{self.reg} {form} {prefix}{detail}"


def compare_zydis(code, instructions, args, directory):
    """Counts of where the decoder and Zydis agree, and of each listed
    difference, and the differences that no entry of the list explains."""
    starts = [address - code.vma for address, _, _ in instructions]
    ours = code.decode(args.decoder, starts)
    theirs = code.decode(args.zydis, starts)
    counts = collections.Counter()
    unexplained = []
    pending = []
    for at in starts:
        length, zydisLength = ours[at], theirs[at]
        if length == zydisLength:
            counts["zydis agreed"] += 1
            continue
        raw = code.bytes[at : at + MAX_LENGTH]
        encoding = Encoding(raw)
        if length and zydisLength:
            unexplained.append(("length", encoding, f"  {at:#x}: decoder {length}, zydis {zydisLength}: {raw.hex(' ')}"))
            continue
        side = "decoder only" if length else "zydis only"
        counts[side] += 1
        pending.append((side, encoding, f"  {at:#x}: {side} ({length or zydisLength} bytes) {encoding.key()}: {raw.hex(' ')}"))
    # Whether Zydis would take each three-byte VEX form with the other W.
    vexForms = [encoding for _, encoding, _ in pending if encoding.wAt is not None]
    if vexForms:
        flipped = Code("flipped W", write_windows(directory, [encoding.flippedW() for encoding in vexForms]), 0, 16 * len(vexForms), 0)
        accepted = flipped.decode(args.zydis, [16 * i for i in range(len(vexForms))])
        for i, encoding in enumerate(vexForms):
            encoding.otherWAccepted = accepted[16 * i] != 0
    for side, encoding, description in pending:
        reason = next((why for who, why, test in ZYDIS_DIFFERENCES if who == side and test(encoding)), None)
        if reason:
            counts[f"{side}: {reason}"] += 1
        else:
            unexplained.append((side, encoding, description))
    return counts, unexplained


def write_windows(directory, windows):
    """A file of 16-byte slots, one instruction's bytes at the start of each."""
    path = os.path.join(directory, "windows.bin")
    with open(path, "wb") as handle:
        for window in windows:
            handle.write(window.ljust(16, b"\xcc"))
    return path


def report_zydis(name, counts, unexplained):
    print(
        f"{name} against zydis: {counts['zydis agreed']} agreed, {counts['decoder only']} accepted by the decoder only, "
        f"{counts['zydis only']} by zydis only, {len(unexplained)} not explained by the list"
    )
    for key in sorted(key for key in counts if ": " in key):
        print(f"  {counts[key]:7d}  {key}")
    for _, _, problem in unexplained[:SHOW]:
        print(problem)
    if len(unexplained) > SHOW:
        print(f"  ... and {len(unexplained) - SHOW} more")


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
    failed = bool(counts["disagreed"])
    if args.zydis:
        zydisCounts, unexplained = compare_zydis(code, instructions, args, directory)
        report_zydis(code.name, zydisCounts, unexplained)
        counts.update(zydisCounts)
        counts["zydis unexplained"] += len(unexplained)
        failed = failed or bool(unexplained)
    return counts, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--decoder", required=True, help="path of the x86_decode_lengths program")
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--zydis", help="path of the x86_zydis_lengths program, a second reference for --random")
    parser.add_argument("--max-refused", type=float, default=1.0, help="percent of a library's instructions")
    parser.add_argument("--random", action="append", default=[], metavar="SEED:BYTES")
    parser.add_argument("libraries", nargs="*")
    args = parser.parse_args()
    if not os.access(args.decoder, os.X_OK):
        fail(f"{args.decoder}: not an executable decoder program")
    if args.zydis and not os.access(args.zydis, os.X_OK):
        fail(f"{args.zydis}: not an executable Zydis length program")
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
    if args.zydis:
        print(
            f"total against zydis: {total['zydis agreed']} agreed, {total['decoder only']} accepted by the decoder only, "
            f"{total['zydis only']} by zydis only, {total['zydis unexplained']} not explained by the list"
        )
    if failed:
        print("FAILED: see the lines above")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
