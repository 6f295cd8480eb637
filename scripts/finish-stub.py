#!/usr/bin/env python3
"""Finishes the linked stub:
- drops the unwind-table section that libgcc's helpers bring along (the stub uses no exceptions; the
  section would cost a whole 512-byte file block), then zeroes the time stamp (and the image checksum)
  that objcopy writes, so that the same sources still give the same bytes;
- gives the headers one 512-byte file block instead of the two that lld reserves, when they fit in one:
  the sections' file data moves down by 512 bytes, their addresses in memory stay where they are.

usage: finish-stub.py OBJCOPY STUB.exe
"""
import struct
import subprocess
import sys

FILE_BLOCK = 512


def pe_offset(data):
    return struct.unpack_from("<I", data, 0x3C)[0]


def section_table(data):
    pe = pe_offset(data)
    count = struct.unpack_from("<H", data, pe + 6)[0]
    return pe + 24 + struct.unpack_from("<H", data, pe + 20)[0], count


def section_names(data):
    table, count = section_table(data)
    return [data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode() for i in range(count)]


def drop_unwind_tables(objcopy, path):
    data = open(path, "rb").read()
    if ".eh_fram" not in section_names(data):
        return
    subprocess.run([objcopy, "--remove-section=.eh_fram", path], check=True)
    data = bytearray(open(path, "rb").read())
    pe = pe_offset(data)
    struct.pack_into("<I", data, pe + 8, 0)  # COFF TimeDateStamp
    struct.pack_into("<I", data, pe + 24 + 64, 0)  # the image checksum objcopy computed over the time stamp
    open(path, "wb").write(data)


def trim_headers(path):
    data = bytearray(open(path, "rb").read())
    pe = pe_offset(data)
    size_of_headers_at = pe + 24 + 60
    size_of_headers = struct.unpack_from("<I", data, size_of_headers_at)[0]
    table, count = section_table(data)
    headers_end = table + 40 * count
    if size_of_headers <= FILE_BLOCK or headers_end > FILE_BLOCK:
        return
    if any(data[FILE_BLOCK:size_of_headers]):
        raise SystemExit("finish-stub: the headers' second block is not empty")
    cut = size_of_headers - FILE_BLOCK
    struct.pack_into("<I", data, size_of_headers_at, FILE_BLOCK)
    for i in range(count):
        raw_at = table + 40 * i + 20
        raw = struct.unpack_from("<I", data, raw_at)[0]
        if raw:
            struct.pack_into("<I", data, raw_at, raw - cut)
    del data[FILE_BLOCK:size_of_headers]
    open(path, "wb").write(data)


def main(objcopy, path):
    drop_unwind_tables(objcopy, path)
    trim_headers(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
