#!/usr/bin/env python3
"""The plain text the packaged readmes are made of, from small pages: what
each Markdown form becomes, which sections a readme takes, and the pages it
refuses, each refusal naming the page's line."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from PlainText import convert, PageError  # noqa: E402

TITLE = "Vantrel 3: read me"
HEAD = TITLE + "\n" + "=" * len(TITLE) + "\n\n"


def page_of(*lines):
    return "\n".join(lines) + "\n"


# (what the case shows, page, the text after the title for the part "plugin")
MADE = [
    ("inline forms: code as quotes of the same width, a code span holding a quote "
     "bare, bold and links as their text, ASCII spellings",
     page_of("# Top", "<!-- readme: plugin -->", "",
          "Put `Vantrel.cfg` in `Data`; run `vantrel-cfg check \"C:\\x y\"`.",
          "Save **without a mark**, see [the page](https://example/p.md).",
          "z / a − b, × 2, 351 ≤ v"),
     "Put \"Vantrel.cfg\" in \"Data\"; run vantrel-cfg check \"C:\\x y\".\n"
     "Save without a mark, see the page.\n"
     "z / a - b, x 2, 351 <= v\n"),
    ("sections: only those marked for the part, in page order, ## headings underlined, "
     "the first heading's own text without its heading",
     page_of("# Top", "<!-- readme: plugin checker -->", "Intro.", "",
          "## Installing", "<!-- readme: plugin -->", "", "Unzip it.", "",
          "## Checking", "<!-- readme: checker -->", "", "Run it.", "",
          "## A picture", "<!-- readme: -->", "", "See it.", "",
          "## Uninstalling", "<!-- readme: checker plugin -->", "", "Remove it."),
     "Intro.\n\nInstalling\n----------\n\nUnzip it.\n\nUninstalling\n------------\n\nRemove it.\n"),
    ("code: fences dropped, their lines kept as written even when they look like "
     "headings or Markdown; indented code kept",
     page_of("# Top", "<!-- readme: plugin -->", "For this file", "", "```",
          "## Forward_Speed 9", "`x` **y** | z |", "```", "", "run", "",
          "    vantrel-cfg `check`"),
     "For this file\n\n## Forward_Speed 9\n`x` **y** | z |\n\nrun\n\n    vantrel-cfg `check`\n"),
    ("tables: columns two apart under a ruled heading, a wide last column wrapped "
     "under itself",
     page_of("# Top", "<!-- readme: plugin -->",
          "| key | default | what it does |", "|---|---|---|",
          "| `Forward_Speed` | 5.1 | multiplies the step's forward (horizontal) movement "
          "while gliding, in every band |",
          "| `LiftUp_Speed` | 10 | added in the lift-up band |"),
     "key              default  what it does\n"
     "---------------  -------  ------------------------------------------------------\n"
     "\"Forward_Speed\"  5.1      multiplies the step's forward (horizontal) movement\n"
     "                          while gliding, in every band\n"
     "\"LiftUp_Speed\"   10       added in the lift-up band\n"),
    ("pictures and comments left out, runs of blank lines made one",
     page_of("# Top", "<!-- readme: plugin -->", "Before.", "", "",
          "![A glide](glide-preview.svg)", "", "<!-- a note for", "the page's writers -->",
          "", "After.", "", ""),
     "Before.\n\nAfter.\n"),
]

# (what the case shows, page, words of the refusal)
REFUSED = [
    ("a heading without its marker", page_of("# Top", "", "Text."),
     "page.md:1: the heading is not followed by <!-- readme"),
    ("a deeper heading", page_of("# Top", "<!-- readme: plugin -->", "### Deep", "<!-- readme: plugin -->"),
     "page.md:3: only # and ## headings"),
    ("text before any heading", page_of("Loose text.", "# Top", "<!-- readme: plugin -->"),
     "page.md:1: text before the first heading"),
    ("a line wider than Notepad shows, once made",
     page_of("# Top", "<!-- readme: plugin -->", "", "x" * 81),
     "page.md:4: the line is 81 characters wide"),
    ("a character without an ASCII spelling",
     page_of("# Top", "<!-- readme: plugin -->", "Skyrim Spécial"),
     "page.md:3: 'é' has no ASCII spelling"),
    ("an unclosed code block", page_of("# Top", "<!-- readme: plugin -->", "```", "x"),
     "page.md:3: the code block is not closed"),
    ("a table too wide to wrap",
     page_of("# Top", "<!-- readme: plugin -->", "| " + "a" * 40 + " | " + "b" * 30 + " | c |",
          "|---|---|---|", "| a | b | c |"),
     "page.md:3: the table is too wide"),
    ("a table row short of a cell",
     page_of("# Top", "<!-- readme: plugin -->", "| a | b |", "|---|---|", "| a |"),
     "page.md:3: a table row has another number of cells"),
    ("no section for the readme", page_of("# Top", "<!-- readme: checker -->", "Text."),
     "page.md: no section is meant for the readme 'plugin'"),
]


class PlainTextTest(unittest.TestCase):
    def test_made_text(self):
        for what, page, text in MADE:
            with self.subTest(what):
                made = convert(page, "page.md", "plugin", TITLE)
                self.assertEqual(made, (HEAD + text).replace("\n", "\r\n"))

    def test_refused_pages(self):
        for what, page, words in REFUSED:
            with self.subTest(what):
                with self.assertRaises(PageError) as refusal:
                    convert(page, "page.md", "plugin", TITLE)
                self.assertIn(words, str(refusal.exception))


if __name__ == "__main__":
    unittest.main()
