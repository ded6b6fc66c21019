#!/usr/bin/env python3
"""Fails when a line vantrel-cfg printed is wider than an 80-column console
shows without wrapping it and adding a blank row: 79 columns at most, one for
each character. A path alone on its line (after any indent) may be longer:
it is never broken, and a console that wraps it still keeps it whole.

usage: CheckWidth.py NAME TEXT [NAME TEXT ...]
NAME says where TEXT came from (stdout, stderr) in the message.
"""
import re
import sys

WIDEST = 79
PATH = re.compile(r"^([A-Za-z]:[\\/]|/|\\\\)")


def too_wide(name, text):
    """The lines of text too wide for the console, each as a message."""
    return [f"{name} line {number} takes {len(line)} columns (at most {WIDEST}): {line}"
            for number, line in enumerate(text.split("\n"), 1)
            if len(line) > WIDEST and not PATH.match(line.lstrip(" "))]


def main():
    arguments = sys.argv[1:]
    if not arguments or len(arguments) % 2 != 0:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    failures = []
    for name, text in zip(arguments[::2], arguments[1::2]):
        failures += too_wide(name, text)
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
