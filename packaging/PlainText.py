#!/usr/bin/env python3
"""Makes a packaged readme, plain ASCII text with CRLF line ends, from the
sections of a Markdown page meant for it.

    PlainText.py PAGE.md PART TITLE OUTPUT

Every heading of PAGE.md (# or ##) is followed by a line
<!-- readme: PART... --> naming the packaged readmes that hold its section
(none when empty). The text is for Windows Notepad, which shows LF-only text
as one line, guesses the code page of text without a byte-order mark and
does not wrap long lines: so CRLF, ASCII only, and no line wider than 80.
Source lines are kept as they are wrapped; `code` becomes "code" (the same
width, so hand-aligned text stays aligned), fenced code loses its fences
(a report 80 columns wide stays whole), indented code stays as it is, tables
are laid out in columns, and pictures and comments are left out.
"""

import re
import sys
import textwrap

WIDTH = 80
# Characters the page may use for which plain ASCII has a spelling.
ASCII_SPELLINGS = {"\u2212": "-", "\u00d7": "x", "\u2264": "<=", "\u2265": ">=", "\u2013": "-",
                   "\u2014": "-", "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"'}
MARKER = re.compile(r"^<!-- readme:((?: [a-z]+)*) -->$")
HEADING = re.compile(r"^(#{1,6}) (.*)$")


class PageError(Exception):
    pass


def plain_inline(text):
    """The plain form of one line of running text."""
    def quoted(match):
        code = match.group(1)
        return code if '"' in code else '"' + code + '"'

    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"`([^`]+)`", quoted, text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    for character, spelling in ASCII_SPELLINGS.items():
        text = text.replace(character, spelling)
    return text


def table_cells(row):
    return [plain_inline(cell.strip()) for cell in row.strip().strip("|").split("|")]


def table_lines(rows, where):
    """Columns two spaces apart; a last column too wide for the page is
    wrapped under itself."""
    header, body = table_cells(rows[0]), [table_cells(row) for row in rows[2:]]
    if any(len(cells) != len(header) for cells in body):
        raise PageError(f"{where}: a table row has another number of cells than its heading")
    widths = [max(len(cells[i]) for cells in [header] + body) for i in range(len(header))]
    start = sum(width + 2 for width in widths[:-1])
    last = min(widths[-1], WIDTH - start)
    if last < 20:
        raise PageError(f"{where}: the table is too wide for {WIDTH} columns even with its last "
                        "column wrapped: shorten its first columns")
    widths[-1] = last
    lines = []
    for cells in [header, ["-" * width for width in widths]] + body:
        wrapped = textwrap.wrap(cells[-1], last, break_on_hyphens=False) or [""]
        head = "".join(cell.ljust(width + 2) for cell, width in zip(cells, widths))
        lines.append((head[:start] + wrapped[0]).rstrip())
        lines.extend(" " * start + more for more in wrapped[1:])
    return lines


def sections_of(page, path):
    """(parts, lines) for each heading of the page, lines as (number, text)."""
    sections, number, in_code = [], 0, False
    lines = page.split("\n")
    while number < len(lines):
        text = lines[number]
        in_code = in_code != text.startswith("```")
        heading = None if in_code else HEADING.match(text)
        if heading:
            if len(heading.group(1)) > 2:
                raise PageError(f"{path}:{number + 1}: only # and ## headings make sections")
            marker = MARKER.match(lines[number + 1] if number + 1 < len(lines) else "")
            if not marker:
                raise PageError(f"{path}:{number + 1}: the heading is not followed by "
                                "<!-- readme: PART... --> naming the readmes that hold it")
            sections.append((marker.group(1).split(), [(number + 1, text)]))
            number += 2
            continue
        if not sections:
            raise PageError(f"{path}:{number + 1}: text before the first heading")
        sections[-1][1].append((number + 1, text))
        number += 1
    return sections


def convert(page, path, part, title):
    """The plain text of the sections of page meant for part, under title."""
    chosen = [lines for parts, lines in sections_of(page, path) if part in parts]
    if not chosen:
        raise PageError(f"{path}: no section is meant for the readme '{part}'")
    out = [(0, title), (0, "=" * len(title)), (0, "")]
    for lines in chosen:
        number, heading = lines[0]
        if heading.startswith("## "):
            name = plain_inline(heading[3:])
            out += [(number, ""), (number, name), (number, "-" * len(name)), (number, "")]
        index = 1
        while index < len(lines):
            number, text = lines[index]
            if text.startswith("```"):
                end = next((i for i in range(index + 1, len(lines))
                            if lines[i][1].startswith("```")), None)
                if end is None:
                    raise PageError(f"{path}:{number}: the code block is not closed")
                out += [(line, code.rstrip()) for line, code in lines[index + 1:end]]
                index = end + 1
            elif text.startswith("<!--"):
                end = next((i for i in range(index, len(lines)) if "-->" in lines[i][1]), None)
                if end is None:
                    raise PageError(f"{path}:{number}: the comment is not closed")
                index = end + 1
            elif text.startswith("|"):
                end = index
                while end < len(lines) and lines[end][1].startswith("|"):
                    end += 1
                rows = table_lines([row for _, row in lines[index:end]], f"{path}:{number}")
                out += [(number, row) for row in rows]
                index = end
            else:
                if not re.fullmatch(r"!\[[^\]]*\]\([^)]*\)", text.strip()):
                    plain = text if text.startswith("    ") else plain_inline(text)
                    out.append((number, plain.rstrip()))
                index += 1
    return finish(out, path)


def finish(out, path):
    """Holds each line to the page's width and to ASCII, naming the source
    line; then one blank line at most between paragraphs, and CRLF."""
    made = []
    for number, line in out:
        if len(line) > WIDTH:
            raise PageError(f"{path}:{number}: the line is {len(line)} characters wide in the "
                            f"readme, more than {WIDTH}: \"{line}\"")
        odd = [character for character in line if ord(character) > 126]
        if odd:
            raise PageError(f"{path}:{number}: {odd[0]!r} has no ASCII spelling here: \"{line}\"")
        if line or (made and made[-1]):
            made.append(line)
    while made and not made[-1]:
        made.pop()
    return "\r\n".join(made) + "\r\n"


def write_made(name, path, output, make, newline):
    """Writes make(the page at path) to output; the exit status, with a
    message that names the page for a page that cannot be read or used."""
    try:
        with open(path, encoding="utf-8") as source:
            text = make(source.read())
    except (OSError, UnicodeDecodeError) as error:
        print(f"{name}: {path}: {error}", file=sys.stderr)
        return 2
    except PageError as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="ascii", newline=newline) as target:
        target.write(text)
    return 0


def main(arguments):
    if len(arguments) != 4:
        print("PlainText.py: usage: PlainText.py PAGE.md PART TITLE OUTPUT", file=sys.stderr)
        return 2
    path, part, title, output = arguments
    return write_made("PlainText.py", path, output,
                      lambda page: convert(page, path, part, title), "")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
