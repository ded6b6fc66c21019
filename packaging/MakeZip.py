#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on the files' names and
contents and on one given time, so that every build of a commit packs the
same archive: entries in name order, each stamped with the time in UTC
(a zip's time has no zone; zip and CMake write the local time), the same
permissions whatever the builder's umask, no extra time or owner fields,
no folder entries.

    MakeZip.py ARCHIVE EPOCH NAME=FILE...

EPOCH is seconds since 1970 (SOURCE_DATE_EPOCH); NAME is the entry's path
in the archive, FILE the file it holds.
"""

import os
import sys
import time
import zipfile

# A regular file, rw-r--r--, as a Unix zip records it.
REGULAR_FILE_ATTRIBUTES = 0o100644 << 16
ZIP_EPOCH = 315532800  # 1980-01-01, the first time a zip entry can hold


class PackError(Exception):
    pass


def entries_of(pairs):
    entries = {}
    for pair in pairs:
        name, separator, path = pair.partition("=")
        if not separator or not name or not path:
            raise PackError(f"'{pair}' is not NAME=FILE")
        if name in entries:
            raise PackError(f"{name} is named twice")
        if not os.path.isfile(path):
            raise PackError(f"{path}: no such file (for {name})")
        entries[name] = path
    return entries


def write_zip(archive, epoch, entries):
    if epoch < ZIP_EPOCH:
        raise PackError(f"the time {epoch} is before 1980, the first a zip entry can hold")
    stamp = time.gmtime(epoch)[:6]
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as packed:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3
            info.external_attr = REGULAR_FILE_ATTRIBUTES
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(entries[name], "rb") as source:
                packed.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, archive)


def main(arguments):
    if len(arguments) < 3 or not arguments[1].isdigit():
        print("MakeZip.py: usage: MakeZip.py ARCHIVE EPOCH NAME=FILE...", file=sys.stderr)
        return 2
    try:
        write_zip(arguments[0], int(arguments[1]), entries_of(arguments[2:]))
    except (PackError, OSError) as error:
        print(f"MakeZip.py: {arguments[0]}: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
