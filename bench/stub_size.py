#!/usr/bin/env python3
"""Prints the stub's size against its budget and where its bytes go, from the PE section table and
lld's linker map.

usage: stub_size.py [--budget BYTES] [--check] STUB.exe STUB.map

--budget BYTES  the most the bare stub may take (default 64512: tlvbuild's version record takes one
                more 512-byte step in every setup program)
--check         exit 1 when the stub takes more than the budget

The file grows and shrinks in 512-byte steps (the file alignment): a section takes whole steps, so the
table also shows how many bytes each section must lose before it takes one step less (for the packed
constants, bytes of their stream in the file). The stub's own
code and its zlib are optimised together at link time, so the map shows them as one object, though still
function by function. The package offset in the stub's header is a 16-bit field: 65,535 bytes is the
hard limit.
"""
import argparse
import os
import re
import struct
import sys
from collections import defaultdict

DEFAULT_BUDGET = 64_512  # the bare stub; tlvbuild's version record takes the last step to 65,024
LIMIT = 65535
STEP = 512

# zlib's functions and named tables, by the names that link-time optimisation leaves on their sections
# (it merges the stub's files and zlib into one object). What it inlines (inflate itself goes into
# InflateBuffer) counts with the caller, as own code.
ZLIB_NAMES = re.compile(r"^(inflate\w*|updatewindow|fixedtables|zmem\w+)(\.\w+)?$")


def packed_size(data):
    """Bytes of the packed constants' stream (scripts/finish-stub.py fills the record), or None."""
    at = data.find(b"TLVPACK1")
    return struct.unpack_from("<I", data, at + 8 + 8)[0] if at >= 0 else None


def read_sections(path):
    """File size, header bytes, and (name, bytes in the file, bytes in memory, bytes of the packed
    stream or None) per section."""
    data = open(path, "rb").read()
    packed = packed_size(data)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    headers = struct.unpack_from("<I", data, pe + 24 + 60)[0]
    table = pe + 24 + optional_size
    sections = []
    for i in range(count):
        name, virtual, _, raw = struct.unpack_from("<8sIII", data, table + 40 * i)
        name = name.rstrip(b"\0").decode()
        sections.append((name, raw, virtual, packed if name == ".rdata" else None))
    return len(data), headers, sections


def origin(obj, section):
    name = section.split("$", 1)[1] if "$" in section else ""
    if obj.endswith(".lto.obj"):
        return "zlib (not inlined)" if ZLIB_NAMES.match(name) else "own code (whole program)"
    if re.match(r"lib\w+(s\d+|h|t)\.o$", obj):
        # Members of GNU-made import libraries: a jump per function and the import tables.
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


def print_size(total, budget):
    print(f"{'stub.exe':<34}{total:>8,}   ({total / 1024:.1f} KiB)")
    margin = budget - total
    verdict = f"{margin:,} to spare" if margin >= 0 else f"over by {-margin:,}"
    print(f"{'budget (at most)':<34}{budget:>8,}   {verdict}")
    print(f"{'limit (16-bit package offset)':<34}{LIMIT:>8,}")


def print_sections(headers, sections):
    print()
    print(f"{'section':<12}{'in file':>10}{'in memory':>12}   to lose for one step less")
    print(f"{'headers':<12}{headers:>10,}")
    for name, raw, virtual, packed in sections:
        if packed:
            print(f"{name:<12}{raw:>10,}{virtual:>12,}   {packed - (raw - STEP):>6,}   (packed: {packed:,} in the file)")
        elif raw:
            print(f"{name:<12}{raw:>10,}{virtual:>12,}   {virtual - (raw - STEP):>6,}")
        else:
            print(f"{name:<12}{raw:>10,}{virtual:>12,}   zero-filled, no file bytes")


def print_origins(sections, sizes):
    """Bytes by origin in the sections that take file bytes. What the map does not list (import tables
    lld makes itself, the constructor list, alignment) is the rest of each section."""
    columns = [name for name, raw, _, _ in sections if raw]
    in_memory = {name: virtual for name, _, virtual, _ in sections}
    table = defaultdict(lambda: defaultdict(int))
    for (section, where), size in sizes.items():
        if section in columns:
            table[where][section] += size
    rest = "made by lld, and alignment"
    for section in columns:
        listed = sum(row[section] for row in table.values())
        table[rest][section] = in_memory[section] - listed
    print()
    print(f"{'by origin (bytes before file alignment)':<42}" + "".join(f"{c:>9}" for c in columns)
          + f"{'total':>9}")
    rows = sorted(table.items(), key=lambda kv: (kv[0] == rest, -sum(kv[1].values())))
    for where, cells in rows:
        print(f"  {where:<40}" + "".join(f"{cells[c]:>9,}" for c in columns)
              + f"{sum(cells.values()):>9,}")
    zero_filled = sum(virtual for _, raw, virtual, _ in sections if not raw)
    print(f"zero-filled data, in memory only: {zero_filled:,}")


def main(argv):
    parser = argparse.ArgumentParser(usage="stub_size.py [--budget BYTES] [--check] STUB.exe STUB.map")
    parser.add_argument("--budget", type=int, default=DEFAULT_BUDGET)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("stub")
    parser.add_argument("map")
    args = parser.parse_args(argv)
    total, headers, sections = read_sections(args.stub)
    print_size(total, args.budget)
    print_sections(headers, sections)
    print_origins(sections, read_map(args.map))
    if args.check and total > args.budget:
        print(f"FAIL: the stub takes {total:,} bytes, more than the budget of {args.budget:,}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
