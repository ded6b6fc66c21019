#!/usr/bin/env python3
"""The notices come from what the link took: a map's archive members and
loaded objects each find their row, the project's own files need none, and
a member without a row fails with the map's line."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import ThirdPartyNotices  # noqa: E402

PACKAGING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TABLE = os.path.join(PACKAGING, "runtime-notices.txt")
LIB = "/usr/lib/gcc/i686-w64-mingw32/12-win32/../../../../i686-w64-mingw32/lib/../lib"

# The two parts of a GNU ld map that name the files a link took.
MAP = f"""Archive member included to satisfy reference by file (symbol)

checker/libvantrel_cfg_core.a(Arguments.cpp.obj)
                              checker/CMakeFiles/vantrel-cfg.dir/Main.cpp.obj (ParseArguments)
{LIB}/libmingwex.a(lib32_libmingwex_a-strtof.o)
                              checker/libvantrel_cfg_core.a(Arguments.cpp.obj) (__mingw_strtof)
{LIB}/libmingwex.a(lib32_libmingwex_a-mingw_pformat.o)
                              {LIB}/libmingwex.a(lib32_libmingwex_a-mingw_vsnprintf.o) (__pformat)
/usr/lib/gcc/i686-w64-mingw32/12-win32/libstdc++.a(string-inst.o)
                              checker/libvantrel_cfg_core.a(Arguments.cpp.obj) (std::string)
{{extra}}
Discarded input sections

 .text          0x00000000        0x0 checker/CMakeFiles/vantrel-cfg.dir/Main.cpp.obj

Linker script and memory map

LOAD {LIB}/crt2u.o
LOAD checker/CMakeFiles/vantrel-cfg.dir/Main.cpp.obj
LOAD {LIB}/libmingwex.a
LOAD dll stuff
"""


def notices_for(map_text):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "vantrel-cfg.map")
        with open(path, "w") as out:
            out.write(map_text)
        parts = ThirdPartyNotices.linked_parts(path)
        return ThirdPartyNotices.notices_of(parts, ThirdPartyNotices.read_table(TABLE), path)


class Notices(unittest.TestCase):
    def test_each_linked_part_brings_its_notices_and_no_others(self):
        self.assertEqual(notices_for(MAP.format(extra="")), [
            ("gcc-runtime", ["libstdc++.a (1 of its parts)"]),
            ("public-domain", ["crt2u.o"]),
            ("Lucent", ["mingw_pformat.o", "strtof.o"]),
            ("Keith-Marshall", ["mingw_pformat.o"]),
        ])

    def test_a_part_without_a_row_fails_with_its_line(self):
        cases = [
            (f"{LIB}/libmingwex.a(lib32_libmingwex_a-qsort.o)\n",
             r"vantrel-cfg.map:11: libmingwex.a\(lib32_libmingwex_a-qsort.o\) is linked"),
            (f"/usr/lib/gcc/i686-w64-mingw32/12-posix/../../../../i686-w64-mingw32/lib/"
             f"libwinpthread.a(libwinpthread_la-thread.o)\n",
             r"vantrel-cfg.map:11: libwinpthread.a\(libwinpthread_la-thread.o\) is linked"),
        ]
        for extra, message in cases:
            with self.subTest(extra=extra):
                with self.assertRaisesRegex(ThirdPartyNotices.NoticeError, message):
                    notices_for(MAP.format(extra=extra))

    def test_every_notice_of_the_table_has_its_text(self):
        rows = ThirdPartyNotices.read_table(TABLE)
        for notice in {notice for row in rows for notice in row[2]}:
            with self.subTest(notice=notice):
                with open(os.path.join(PACKAGING, "notices", notice + ".txt"), encoding="ascii") as text:
                    lines = text.read().split("\n")
                self.assertTrue(lines[0] and not lines[1], "a title line, then a blank one")
                self.assertLessEqual(max(map(len, lines)), ThirdPartyNotices.WIDTH)


if __name__ == "__main__":
    unittest.main()
