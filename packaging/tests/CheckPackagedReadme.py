#!/usr/bin/env python3
"""Checks a readme inside an archive as a player opens it in Notepad: present,
CRLF line ends only, and exactly what the players' page makes for it now (so
an archive packed from an old or another text fails).

    CheckPackagedReadme.py ARCHIVE.zip ENTRY PAGE.md PART TITLE
"""

import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import PlainText  # noqa: E402


def problems_of(archive, entry, page, part, title):
    with zipfile.ZipFile(archive) as packed:
        if entry not in packed.namelist():
            return [f"{archive}: no {entry} in it, only {', '.join(packed.namelist())}"]
        text = packed.read(entry)
    problems = []
    bare = re.search(rb"(?<!\r)\n|\r(?!\n)", text)
    if bare:
        line = text[:bare.start()].count(b"\n") + 1
        problems.append(f"{archive}: {entry}: line {line} does not end in CRLF")
    if not text.endswith(b"\r\n"):
        problems.append(f"{archive}: {entry}: the last line does not end in CRLF")
    with open(page, encoding="utf-8") as source:
        wanted = PlainText.convert(source.read(), page, part, title).encode("ascii")
    # With CRLF everywhere, the same lines are the same bytes.
    got, want = (lines.replace(b"\r\n", b"\n").split(b"\n") for lines in (text, wanted))
    if got != want:
        line = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        shown = lambda lines: lines[line].decode("ascii", "replace") if line < len(lines) else "(end)"
        problems.append(f"{archive}: {entry} differs from what {page} makes for '{part}' at line "
                        f"{line + 1}:\n  packed: {shown(got)}\n  page:   {shown(want)}")
    return problems


def main(arguments):
    if len(arguments) != 5:
        print("CheckPackagedReadme.py: usage: CheckPackagedReadme.py ARCHIVE ENTRY PAGE PART TITLE",
              file=sys.stderr)
        return 2
    try:
        problems = problems_of(*arguments)
    except (OSError, zipfile.BadZipFile, PlainText.PageError) as error:
        print(f"CheckPackagedReadme.py: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(f"CheckPackagedReadme.py: {problem}", file=sys.stderr)
    if not problems:
        print(f"CheckPackagedReadme.py: {arguments[0]}: {arguments[1]} is the page's text, CRLF")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
