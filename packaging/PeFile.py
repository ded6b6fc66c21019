"""Reads what the archive checks look at in a 32-bit PE file, from its bytes:
its sections, its resources and its version resource's fields."""

import struct

RT_VERSION = 16
RT_MANIFEST = 24
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class PeError(Exception):
    pass


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as image:
            self.data = image.read()
        self.path = path
        if self.data[:2] != b"MZ":
            raise PeError(f"{path}: not a program file (no MZ header)")
        header = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[header:header + 4] != b"PE\0\0":
            raise PeError(f"{path}: no PE header")
        self.machine, sections, _, symbols, symbol_count, optional_size, _ = struct.unpack_from(
            "<HHIIIHH", self.data, header + 4)
        # A name longer than 8 characters is "/N": N is its offset in the
        # string table after the symbols, which strip keeps for them.
        strings = symbols + 18 * symbol_count
        optional = header + 24
        if struct.unpack_from("<H", self.data, optional)[0] != 0x10B:
            raise PeError(f"{path}: not a 32-bit PE image")
        (self.os_version, self.subsystem_version) = (
            struct.unpack_from("<HH", self.data, optional + 40),
            struct.unpack_from("<HH", self.data, optional + 48))
        self.resource_rva, _ = struct.unpack_from("<II", self.data, optional + 96 + 2 * 8)
        self.sections = []
        for index in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", self.data, optional + optional_size + 40 * index)
            name = name.rstrip(b"\0")
            if name.startswith(b"/") and name[1:].isdigit() and symbols:
                start = strings + int(name[1:])
                name = self.data[start:self.data.index(b"\0", start)]
            self.sections.append((name.decode("latin-1"), rva,
                                  max(virtual_size, raw_size), raw_offset))

    def offset_of(self, rva):
        for _, start, size, raw_offset in self.sections:
            if start <= rva < start + size:
                return raw_offset + rva - start
        raise PeError(f"{self.path}: address 0x{rva:x} lies in no section")

    def resources(self):
        """(type, id, language, bytes) for each resource; a named type or name
        is given as None."""
        if not self.resource_rva:
            return []
        base = self.offset_of(self.resource_rva)
        found = []

        def walk(offset, path):
            named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
            for entry in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * entry)
                key = None if name & 0x80000000 else name
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + [key])
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset_of(rva)
                    found.append(tuple(path + [key]) + (self.data[start:start + size],))

        walk(0, [])
        return found


def _align(offset):
    return (offset + 3) & ~3


def _version_blocks(data, start, end):
    """The blocks of a version resource: (key, value bytes, children)."""
    blocks = []
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if length == 0:
            break
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        value_start = _align(key_end + 2)
        value_end = value_start + (value_length * 2 if kind == 1 else value_length)
        children = _version_blocks(data, _align(value_end), start + length)
        blocks.append((key, data[value_start:value_end], children))
        start = _align(start + length)
    return blocks


def version_fields(data):
    """The fixed file and product versions as (most, least) significant
    DWORD pairs, and the string table's fields."""
    (key, fixed, children), = _version_blocks(data, 0, len(data))
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        raise PeError("the version resource has no fixed part")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != FIXED_FILE_INFO_SIGNATURE:
        raise PeError(f"the version resource's signature is 0x{signature:08x}")
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, fields in tables:
                for field, value, _ in fields:
                    strings[field] = value.decode("utf-16-le").rstrip("\0")
    return (file_ms, file_ls), (product_ms, product_ls), strings
