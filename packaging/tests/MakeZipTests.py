#!/usr/bin/env python3
"""The zip writer: the same names and contents at the same time give the same
bytes whatever the files' own times, the umask and the time zone; and bad
input is refused with a message that names it."""

import os
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import MakeZip  # noqa: E402

EPOCH = 1798204573  # 2026-12-25 13:16:13 UTC


def pack(folder, name, files, zone, umask, file_time):
    """Writes files into folder as this builder would and packs them."""
    old_umask, old_zone = os.umask(umask), os.environ.get("TZ")
    os.environ["TZ"] = zone
    time.tzset()
    try:
        entries = {}
        for entry, data in files.items():
            path = os.path.join(folder, entry.replace("/", "_"))
            with open(path, "wb") as out:
                out.write(data)
            os.utime(path, (file_time, file_time))
            entries[entry] = path
        archive = os.path.join(folder, name)
        MakeZip.write_zip(archive, EPOCH, entries)
        with open(archive, "rb") as packed:
            return packed.read()
    finally:
        os.umask(old_umask)
        if old_zone is None:
            os.environ.pop("TZ")
        else:
            os.environ["TZ"] = old_zone
        time.tzset()


class SameBytes(unittest.TestCase):
    FILES = {"b/Vantrel.dll": b"MZ\x90\x00" * 64, "A-README.txt": b"line\r\n" * 40,
             "b/Vantrel.cfg": b""}

    def test_builders_differ_only_in_what_must_not_count(self):
        builders = [("UTC0", 0o022, EPOCH - 3600), ("Pacific/Kiritimati", 0o077, EPOCH + 86400),
                    ("America/St_Johns", 0o002, 0)]
        with tempfile.TemporaryDirectory() as scratch:
            made = []
            for index, builder in enumerate(builders):
                folder = os.path.join(scratch, str(index))
                os.mkdir(folder)
                made.append(pack(folder, "out.zip", self.FILES, *builder))
            self.assertEqual(made[0], made[1])
            self.assertEqual(made[0], made[2])
            with zipfile.ZipFile(os.path.join(scratch, "0", "out.zip")) as packed:
                infos = packed.infolist()
                self.assertEqual([info.filename for info in infos], sorted(self.FILES))
                for info in infos:
                    self.assertEqual(info.date_time, (2026, 12, 25, 13, 16, 12))
                    self.assertEqual(info.external_attr >> 16, 0o100644)
                    self.assertEqual(info.extra, b"")
                    self.assertEqual(packed.read(info), self.FILES[info.filename])


class Refused(unittest.TestCase):
    def test_bad_input_names_the_fault(self):
        with tempfile.TemporaryDirectory() as scratch:
            present = os.path.join(scratch, "present.txt")
            open(present, "w").close()
            archive = os.path.join(scratch, "out.zip")
            cases = [
                (["a.txt=" + os.path.join(scratch, "missing.txt")], EPOCH, "missing.txt: no such file"),
                (["a.txt"], EPOCH, "'a.txt' is not NAME=FILE"),
                (["a.txt=" + present, "a.txt=" + present], EPOCH, "a.txt is named twice"),
                (["a.txt=" + present], 0, "before 1980"),
            ]
            for pairs, epoch, message in cases:
                with self.subTest(message=message):
                    with self.assertRaisesRegex(MakeZip.PackError, message):
                        MakeZip.write_zip(archive, epoch, MakeZip.entries_of(pairs))
                    self.assertFalse(os.path.exists(archive))


if __name__ == "__main__":
    unittest.main()
