#!/usr/bin/env python3
"""Prints the stub's size and where its bytes go, from the PE section table and the linker map.

usage: stub_size.py [--check] STUB.exe STUB.map
The stub's own code and its zlib are optimised together at link time, so lld's map shows them as one
object, though still function by function. With --check it exits 1 when the stub has reached the budget (60 KiB): the package offset is a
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


# zlib's functions and named tables, by the names that link-time optimisation leaves on their sections
# (it merges the stub's files and zlib into one object). What it inlines (inflate itself goes into
# InflateBuffer) counts with the caller, as own code.
ZLIB_NAMES = re.compile(r"^(inflate\w*|updatewindow|fixedtables|zmem\w+)(\.\w+)?$")


def origin(obj, section):
    name = section.split("$", 1)[1] if "$" in section else ""
    if obj.endswith(".lto.obj"):
        return "zlib (not inlined)" if ZLIB_NAMES.match(name) else "own code (whole program)"
    if re.match(r"lib\w+(s\d+|h|t)\.o$", obj):
        # Members of the system import libraries: a jump per function and the import tables.
        return "import thunks" if section.startswith(".text") else "import tables"
    if obj.endswith(".res"):
        return "resources"
    if obj.endswith(".obj"):
        return "own code (outside LTO)"
    return "other (libgcc)"


def read_map(path):
    """Bytes per (output section, origin), from the input-section lines of lld's map."""
    sizes = defaultdict(int)
    section = None
    for line in open(path, errors="replace"):
        m = re.match(r"^[0-9a-f]{8} ([0-9a-f]{8}) +\d+ (\.\w+)$", line)
        if m:
            section = m.group(2)
            continue
        m = re.match(r"^[0-9a-f]{8} ([0-9a-f]{8}) +\d+ +(\S+):\(([^)]+)\)$", line)
        if m and section:
            size = int(m.group(1), 16)
            if size:
                sizes[(section, origin(os.path.basename(m.group(2)), m.group(3)))] += size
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
            if section in (".data", ".bss") and where != "resources":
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
