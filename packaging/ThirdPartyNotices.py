#!/usr/bin/env python3
"""Makes vantrel-cfg-THIRD-PARTY.txt: the notices of exactly the runtime
code linked into the checker, as the linker's map of that link lists it,
with the toolchain's package versions. Fails, naming the map's line, for a
linked member of a library that no row of the table gives a notice.

    ThirdPartyNotices.py MAP TABLE PACKAGES OUTPUT

MAP is the map the linker wrote (-Wl,-Map), TABLE runtime-notices.txt (the
notices' texts are in notices/ beside it), PACKAGES the toolchain's Debian
packages and tools, one "name version" a line. Files of the project's own build, named
by relative paths in the map, are Vantrel's code and need no row.
"""

import fnmatch
import os
import re
import sys
import textwrap

WIDTH = 79
MEMBER = re.compile(r"^(\S+\.a)\(([^)]+)\)")
LOADED_OBJECT = re.compile(r"^LOAD (/\S+\.o)$")
INCLUDED_MEMBERS = "Archive member included to satisfy reference by file (symbol)"


class NoticeError(Exception):
    pass


def read_table(path):
    """Rows of (library, member pattern, [notice...]) in the file's order."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) < 3:
                raise NoticeError(f"{path}:{number}: a row is LIBRARY MEMBER NOTICE...")
            rows.append((fields[0], fields[1], tuple(fields[2:]), f"{path}:{number}"))
    return rows


def linked_parts(map_path):
    """(library, member, line number) for each runtime file the link took:
    the archive members it included and the object files it loaded."""
    parts, in_members = [], False
    with open(map_path, encoding="utf-8", errors="replace") as linker_map:
        for number, line in enumerate(linker_map, 1):
            line = line.rstrip("\n")
            if line == INCLUDED_MEMBERS:
                in_members = True
            elif in_members and line and not line[0].isspace() and not MEMBER.match(line):
                in_members = False
            member = MEMBER.match(line) if in_members else None
            loaded = LOADED_OBJECT.match(line)
            if member and os.path.isabs(member.group(1)):
                parts.append((os.path.basename(member.group(1)), member.group(2), number))
            elif loaded:
                parts.append((os.path.basename(loaded.group(1)), "-", number))
    if not parts:
        raise NoticeError(f"{map_path}: no archive members or loaded objects: not a linker map")
    return parts


def notices_of(parts, rows, map_path):
    """For each notice, in the table's order, the names of what it covers:
    a member named by its row by its own name, the members a row's pattern
    takes together by their library and their number."""
    covered = {}
    for library, member, number in parts:
        row = next((row for row in rows
                    if row[0] == library and fnmatch.fnmatchcase(member, row[1])), None)
        if row is None:
            shown = library if member == "-" else f"{library}({member})"
            raise NoticeError(f"{map_path}:{number}: {shown} is linked into the program but no row "
                              "of the notices table gives its notice")
        for notice in row[2]:
            covered.setdefault(notice, {}).setdefault(row, set()).add(member)
    order = [notice for row in rows for notice in row[2]]
    named = []
    for notice in sorted(covered, key=order.index):
        names = []
        for (library, pattern, _, _), members in covered[notice].items():
            if pattern == "-":
                names.append(library)
            elif any(mark in pattern for mark in "*?["):
                names.append(f"{library} ({len(members)} of its parts)")
            else:
                names += [re.sub(r"^lib32_lib\w+?_a-", "", member) for member in members]
        named.append((notice, sorted(names, key=str.lower)))
    return named


def make_text(parts, rows, map_path, notices_dir, packages):
    title = "vantrel-cfg.exe: the notices of the third-party code in it"
    lines = [title, "=" * len(title), ""]
    lines += textwrap.wrap(
        "vantrel-cfg.exe is Vantrel's own code (its licence: vantrel-cfg-LICENSE.txt) linked "
        "with parts of the runtime of the GCC cross compiler for Windows and of mingw-w64. "
        "Below are the notices of exactly the parts this build linked into it, each with the "
        "parts it covers.", WIDTH)
    lines += ["", "Built with these Debian packages and tools:"]
    lines += ["  " + package for package in packages]
    for notice, members in notices_of(parts, rows, map_path):
        path = os.path.join(notices_dir, notice + ".txt")
        try:
            with open(path, encoding="ascii") as text:
                body = text.read().rstrip("\n").split("\n")
        except (OSError, UnicodeDecodeError) as error:
            raise NoticeError(f"{path}: {error}") from error
        lines += ["", "", body[0], "-" * len(body[0]), ""]
        lines += textwrap.wrap("In vantrel-cfg.exe: " + ", ".join(members) + ".", WIDTH,
                               break_on_hyphens=False)
        lines += [line.rstrip() for line in body[1:]]
    return "\r\n".join(lines) + "\r\n"


def main(arguments):
    if len(arguments) != 4:
        print("ThirdPartyNotices.py: usage: ThirdPartyNotices.py MAP TABLE PACKAGES OUTPUT",
              file=sys.stderr)
        return 2
    map_path, table, packages_path, output = arguments
    try:
        with open(packages_path, encoding="utf-8") as packages:
            package_lines = [line.strip() for line in packages if line.strip()]
        text = make_text(linked_parts(map_path), read_table(table), map_path,
                         os.path.join(os.path.dirname(os.path.abspath(table)), "notices"),
                         package_lines)
    except (OSError, NoticeError) as error:
        print(f"ThirdPartyNotices.py: {error}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="ascii", newline="") as target:
        target.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
