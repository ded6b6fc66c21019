#!/usr/bin/env python3
"""Makes the checker's exit-status texts, a C++ header, from the section
"Exit status" of the players' page, so that the help and the readmes say it
in the same words.

    ExitStatusText.py PAGE.md OUTPUT.h

The section holds one paragraph for each command, beginning with the command
in backquotes; each becomes a constant of plain text wrapped at 79 columns,
the widest line an 80-column console shows without a blank row after it.
"""

import sys
import textwrap

from PlainText import PageError, plain_inline, sections_of, write_made

COMMANDS = {"checkExitStatusText": '"vantrel-cfg check"',
            "previewExitStatusText": '"vantrel-cfg preview"'}


def paragraphs(page, path):
    for _, lines in sections_of(page, path):
        if lines[0][1] == "## Exit status":
            body = "\n".join(plain_inline(text) for _, text in lines[1:])
            return [" ".join(part.split()) for part in body.split("\n\n") if part.strip()]
    raise PageError(f"{path}: there is no section \"## Exit status\"")


def header(page, path):
    found = paragraphs(page, path)
    out = ["// Made at build time from the section \"Exit status\" of docs/players.md.",
           "#pragma once", ""]
    for name, command in COMMANDS.items():
        text = next((paragraph for paragraph in found if paragraph.startswith(command)), None)
        if text is None:
            raise PageError(f"{path}: the section \"Exit status\" has no paragraph that begins "
                            f"with {command}")
        wrapped = textwrap.wrap(text, 79, break_on_hyphens=False)
        literals = "\n".join('    "' + line.replace("\\", "\\\\").replace('"', '\\"') + '\\n"'
                             for line in wrapped)
        out += [f"inline constexpr char {name}[] =", literals + ";", ""]
    return "\n".join(out)


def main(arguments):
    if len(arguments) != 2:
        print("ExitStatusText.py: usage: ExitStatusText.py PAGE.md OUTPUT.h", file=sys.stderr)
        return 2
    path, output = arguments
    return write_made("ExitStatusText.py", path, output, lambda page: header(page, path), "\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
