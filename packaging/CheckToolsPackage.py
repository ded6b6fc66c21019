#!/usr/bin/env python3
"""Checks the tools archive as a player, a mod site and Windows XP meet it:
exactly its four files at its root, each entry stamped alike with the same
permissions and no extra fields; the licence and the notices as CRLF text,
the notices exactly what the checker's link map makes now; and an exe that
imports exactly the functions of the allow list, asks for no newer Windows
than XP, is not packed, and carries its version resource and its manifest.

    CheckToolsPackage.py ARCHIVE OBJDUMP IMPORT_ALLOW_LIST MANIFEST LICENSE
                         MAP NOTICES_TABLE PACKAGES FIELD=VALUE...

FIELD=VALUE are the version resource's string fields; FileVersion and
ProductVersion also give the fixed part's version (3 is 3.0.0.0).
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import MakeZip  # noqa: E402
import PeFile  # noqa: E402
import ThirdPartyNotices  # noqa: E402

ENTRIES = ["vantrel-cfg-LICENSE.txt", "vantrel-cfg-README.txt", "vantrel-cfg-THIRD-PARTY.txt",
           "vantrel-cfg.exe"]
ASSEMBLY = "urn:schemas-microsoft-com:asm.v1"
TRUST_INFO = "urn:schemas-microsoft-com:asm.v3"
# What a linker writes; a packer renames or adds sections (UPX0, .petite, ...).
LINKER_SECTIONS = {".text", ".data", ".rdata", ".bss", ".idata", ".CRT", ".tls", ".rsrc",
                   ".reloc", ".eh_frame", ".pdata", ".xdata", ".edata"}


def crlf(path):
    with open(path, "rb") as text:
        return text.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def entry_problems(packed):
    infos = packed.infolist()
    names = [info.filename for info in infos]
    if names != ENTRIES:
        return [f"holds {names}, expected {ENTRIES} in that order"]
    problems = []
    for info in infos:
        if info.date_time != infos[0].date_time:
            problems.append(f"{info.filename}: stamped {info.date_time}, "
                            f"{infos[0].filename} {infos[0].date_time}")
        if info.external_attr != MakeZip.REGULAR_FILE_ATTRIBUTES or info.extra:
            problems.append(f"{info.filename}: permissions 0x{info.external_attr:08x} and "
                            f"{len(info.extra)} bytes of extra fields, expected "
                            f"0x{MakeZip.REGULAR_FILE_ATTRIBUTES:08x} and none")
    return problems


def imports_of(objdump, exe):
    """DLL!Function for each import, as objdump -p lists them: each
    "DLL Name:" line starts a table whose rows after the heading are
    "vma hint name"."""
    listing = subprocess.run([objdump, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    imports, library, in_table = [], None, False
    for line in listing.splitlines():
        named = re.match(r"^\s*DLL Name: (\S+)", line)
        if named:
            library, in_table = named.group(1), False
        elif library and "Member-Name" in line:
            in_table = True
        elif in_table and not line.strip():
            library, in_table = None, False
        elif in_table and len(line.split()) >= 3:
            imports.append(f"{library}!{line.split()[2]}")
    return sorted(imports)


def allowed_imports(path):
    with open(path, encoding="utf-8") as allow_list:
        return sorted(line.strip() for line in allow_list
                      if line.strip() and not line.startswith("#"))


def manifest_problems(manifest_path, resources):
    with open(manifest_path, "rb") as source:
        text = source.read()
    problems = []
    manifests = [(name, data) for kind, name, _, data in resources if kind == PeFile.RT_MANIFEST]
    if [name for name, _ in manifests] != [1]:
        problems.append(f"manifests with IDs {[name for name, _ in manifests]}, expected one, ID 1")
    elif manifests[0][1] != text:
        problems.append(f"its manifest is not {manifest_path}")
    # Windows XP refuses a manifest that declares the trustInfo namespace
    # wrongly or twice; a new Windows without it asks to elevate.
    if text.count(TRUST_INFO.encode()) != 1:
        problems.append(f"{manifest_path}: declares {TRUST_INFO} "
                        f"{text.count(TRUST_INFO.encode())} times, expected once")
    root = ElementTree.fromstring(text)
    if root.tag != f"{{{ASSEMBLY}}}assembly" or root.get("manifestVersion") != "1.0":
        problems.append(f"{manifest_path}: the root is {root.tag}, expected an {ASSEMBLY} assembly "
                        "of manifestVersion 1.0")
    levels = root.findall(f"{{{TRUST_INFO}}}trustInfo/{{{TRUST_INFO}}}security/"
                          f"{{{TRUST_INFO}}}requestedPrivileges/"
                          f"{{{TRUST_INFO}}}requestedExecutionLevel")
    if [(level.get("level"), level.get("uiAccess")) for level in levels] != [("asInvoker", "false")]:
        problems.append(f"{manifest_path}: expected one requestedExecutionLevel asInvoker, "
                        "uiAccess false, inside trustInfo")
    return problems


def version_problems(resources, fields):
    versions = [data for kind, _, _, data in resources if kind == PeFile.RT_VERSION]
    if len(versions) != 1:
        return [f"{len(versions)} version resources, expected one"]
    file_version, product_version, strings = PeFile.version_fields(versions[0])
    problems = [f"version resource {field} is {strings.get(field)!r}, expected {value!r}"
                for field, value in fields.items() if strings.get(field) != value]
    for name, fixed in (("FileVersion", file_version), ("ProductVersion", product_version)):
        wanted = (int(fields[name]) << 16, 0)
        if fixed != wanted:
            problems.append(f"the fixed {name} is {fixed[0] >> 16}.{fixed[0] & 0xFFFF}."
                            f"{fixed[1] >> 16}.{fixed[1] & 0xFFFF}, expected {fields[name]}.0.0.0")
    return problems


def exe_problems(exe, objdump, allow_list, manifest, fields):
    pe = PeFile.PeFile(exe)
    problems = []
    if pe.machine != 0x14C:
        problems.append(f"machine 0x{pe.machine:04x}, expected i386 (0x014c)")
    # Windows XP is 5.1: it refuses to start an exe that asks for more.
    for what, version in (("operating system", pe.os_version), ("subsystem", pe.subsystem_version)):
        if version > (5, 1):
            problems.append(f"asks for {what} version {version[0]}.{version[1]}, newer than XP's 5.1")
    odd = sorted({name for name, _, _, _ in pe.sections} - LINKER_SECTIONS)
    if odd:
        problems.append(f"sections a linker does not write (packed?): {odd}")
    imports, allowed = imports_of(objdump, exe), allowed_imports(allow_list)
    if imports != allowed:
        problems.append(f"imports differ from {allow_list}: not listed "
                        f"{sorted(set(imports) - set(allowed))}, not imported "
                        f"{sorted(set(allowed) - set(imports))}")
    resources = pe.resources()
    return problems + manifest_problems(manifest, resources) + version_problems(resources, fields)


def problems_of(archive, objdump, allow_list, manifest, licence, linker_map, table, packages,
                fields):
    with zipfile.ZipFile(archive) as packed:
        problems = entry_problems(packed)
        if problems:
            return problems
        if packed.read("vantrel-cfg-LICENSE.txt") != crlf(licence):
            problems.append(f"vantrel-cfg-LICENSE.txt is not {licence} with CRLF line ends")
        with open(packages, encoding="utf-8") as listed:
            package_lines = [line.strip() for line in listed if line.strip()]
        notices = ThirdPartyNotices.make_text(
            ThirdPartyNotices.linked_parts(linker_map), ThirdPartyNotices.read_table(table),
            linker_map, os.path.join(os.path.dirname(os.path.abspath(table)), "notices"),
            package_lines)
        if packed.read("vantrel-cfg-THIRD-PARTY.txt").decode("ascii") != notices:
            problems.append(f"vantrel-cfg-THIRD-PARTY.txt is not what {linker_map} makes now")
        with tempfile.TemporaryDirectory() as scratch:
            exe = packed.extract("vantrel-cfg.exe", scratch)
            problems += [f"vantrel-cfg.exe: {problem}"
                         for problem in exe_problems(exe, objdump, allow_list, manifest, fields)]
    return problems


def main(arguments):
    if len(arguments) < 9 or any("=" not in field for field in arguments[8:]):
        print("CheckToolsPackage.py: usage: CheckToolsPackage.py ARCHIVE OBJDUMP IMPORT_ALLOW_LIST "
              "MANIFEST LICENSE MAP NOTICES_TABLE PACKAGES FIELD=VALUE...", file=sys.stderr)
        return 2
    fields = dict(field.split("=", 1) for field in arguments[8:])
    try:
        problems = problems_of(*arguments[:8], fields)
    except (OSError, zipfile.BadZipFile, subprocess.CalledProcessError, PeFile.PeError,
            ThirdPartyNotices.NoticeError, ElementTree.ParseError) as error:
        print(f"CheckToolsPackage.py: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(f"CheckToolsPackage.py: {arguments[0]}: {problem}", file=sys.stderr)
    if not problems:
        print(f"CheckToolsPackage.py: {arguments[0]}: {', '.join(ENTRIES)}; imports as listed; "
              "version resource and manifest as built")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
