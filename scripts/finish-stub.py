#!/usr/bin/env python3
"""Finishes the linked stub: drops the unwind-table section that libgcc's helpers bring along (the stub
uses no exceptions; the section would cost a whole 512-byte file block), then zeroes the time stamp (and the image
checksum) that objcopy writes, so that the same sources still give the same bytes.

usage: finish-stub.py OBJCOPY STUB.exe
"""
import struct
import subprocess
import sys


def section_names(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    table = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    return [data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode() for i in range(count)]


def main(objcopy, path):
    data = open(path, "rb").read()
    if ".eh_fram" not in section_names(data):
        return 0
    subprocess.run([objcopy, "--remove-section=.eh_fram", path], check=True)
    data = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    struct.pack_into("<I", data, pe + 8, 0)  # COFF TimeDateStamp
    struct.pack_into("<I", data, pe + 24 + 64, 0)  # the image checksum objcopy computed over the time stamp
    open(path, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
