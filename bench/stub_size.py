#!/usr/bin/env python3
"""Prints the stub's size and where its bytes go, from the PE section table and the linker map.

usage: stub_size.py [--check] STUB.exe STUB.map
The stub's own code is optimised at link time, so the map shows it as one piece; build without
-flto to see it by folder. With --check it exits 1 when the stub has reached the budget (60 KiB): the package offset is a
16-bit field, so the stub must stay below 64 KiB with room to spare for what is still to come.
"""
import os
import re
import struct
import sys
from collections import defaultdict

BUDGET = 60 * 1024
LIMIT = 64 * 1024


def read_sections(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    headers = struct.unpack_from("<I", data, pe + 24 + 60)[0]
    table = pe + 24 + optional_size
    sections = []
    for i in range(count):
        name, vsize, _, rsize = struct.unpack_from("<8sIII", data, table + 40 * i)
        sections.append((name.rstrip(b"\0").decode(), rsize, vsize))
    return len(data), headers, sections


SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
FOLDER_OF = {}
for root, _, files in os.walk(SRC):
    for name in files:
        FOLDER_OF[name + ".obj"] = os.path.basename(root)


def origin(obj):
    if "zlib" in obj:
        return "zlib"
    if "libgcc" in obj:
        return "libgcc"
    if re.search(r"lib(kernel32|user32|advapi32|comctl32|shell32|gdi32|ole32|version)\.a", obj):
        return "import stubs"
    m = re.search(r"([\w.-]+\.obj)\)?$", obj)
    if m and m.group(1) in FOLDER_OF:
        return "code " + FOLDER_OF[m.group(1)]
    if ".rsrc" in obj or "res" in obj:
        return "resources"
    if "ltrans" in obj:
        # Link-time optimisation merges the stub's own files into one object, so their folders are gone.
        return "own code (whole program)"
    return "other"


def read_map(path):
    """Bytes per (output section, origin), from the input-section lines of the map."""
    sizes = defaultdict(int)
    section = None
    pending = None
    for line in open(path, errors="replace"):
        m = re.match(r"^(\.\w+)\s", line)
        if m:
            section = m.group(1)
            continue
        m = re.match(r"^ (\.[\w.$]+)\s*$", line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r"^ (\.[\w.$]+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and section:
            size = int(m.group(3), 16)
            if size and (m.group(1) or pending):
                sizes[(section, origin(m.group(4)))] += size
            pending = None
    return sizes


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 2:
        print(__doc__)
        return 2
    exe, map_path = args
    total, headers, sections = read_sections(exe)
    print(f"stub: {total} bytes ({total / 1024:.1f} KiB), budget {BUDGET} bytes, limit {LIMIT}")
    print(f"  {'headers':<24}{headers:>7}")
    for name, raw, virtual in sections:
        print(f"  {'section ' + name:<24}{raw:>7}   (in memory {virtual})")
    print("by origin (bytes of input sections, before file alignment):")
    by_origin = defaultdict(int)
    zero_filled = 0
    for (section, where), size in sorted(read_map(map_path).items()):
        if section in (".text", ".rdata", ".data", ".bss", ".idata", ".rsrc"):
            print(f"  {section:<8}{where:<24}{size:>7}")
            if section == ".bss":
                zero_filled += size  # takes memory, not file bytes
            else:
                by_origin[where] += size
    print(f"zero-filled data (no file bytes): {zero_filled}")
    print("file bytes by origin (sections in the file, before alignment):")
    for where, size in sorted(by_origin.items(), key=lambda kv: -kv[1]):
        print(f"  {where:<32}{size:>7}")
    if check and total >= BUDGET:
        print(f"FAIL: the stub has reached the budget of {BUDGET} bytes")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
