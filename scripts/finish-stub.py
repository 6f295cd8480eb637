#!/usr/bin/env python3
"""Finishes the linked stub:
- drops the unwind-table section that libgcc's helpers bring along (the stub uses no exceptions; the
  section would cost a whole 512-byte file block), then zeroes the time stamp (and the image checksum)
  that objcopy writes, so that the same sources still give the same bytes;
- shortens the DOS program's message when the section table would otherwise end past the first 512
  bytes, moving the PE headers up to fit;
- gives the headers one 512-byte file block instead of the two that lld reserves, when they fit in one:
  the sections' file data moves down by 512 bytes, their addresses in memory stay where they are;
- packs the constants: their section's bytes are replaced by a zlib stream of them (written by zopfli,
  whose streams are about 5% smaller than zlib's and that zlib inflates all the same), which the program
  inflates in place when it starts (src/startup/packed_constants.cpp). The section keeps its size and
  address in memory, so every reference still points where it did; the record that tells the program
  where the stream is, is found by its mark and filled in here.

usage: finish-stub.py OBJCOPY STUB.exe
"""
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

FILE_BLOCK = 512
PACKED_SECTION = ".rdata"
RECORD_MARK = b"TLVPACK1"
SCN_INITIALIZED_DATA = 0x40
SCN_MEM_READ = 0x40000000
SCN_MEM_WRITE = 0x80000000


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


DOS_CODE_AT = 0x40
DOS_CODE = bytes.fromhex("0e1fba0e00b409cd21b8014ccd21")  # print the text at offset 0x0e, exit with 1
DOS_MESSAGE = b"Requires Windows.\r\n$"
SHORT_PE_AT = 0x68


def shorten_dos_stub(path):
    data = bytearray(open(path, "rb").read())
    pe = pe_offset(data)
    table, count = section_table(data)
    headers_end = table + 40 * count
    if headers_end <= FILE_BLOCK or pe <= SHORT_PE_AT:
        return
    if data[DOS_CODE_AT:DOS_CODE_AT + len(DOS_CODE)] != DOS_CODE:
        raise SystemExit("finish-stub: the DOS program is not the one expected")
    headers = data[pe:headers_end]
    data[pe:headers_end] = bytes(len(headers))
    program = DOS_CODE + DOS_MESSAGE
    data[DOS_CODE_AT:SHORT_PE_AT] = program + bytes(SHORT_PE_AT - DOS_CODE_AT - len(program))
    data[SHORT_PE_AT:SHORT_PE_AT + len(headers)] = headers
    struct.pack_into("<H", data, 2, SHORT_PE_AT)  # bytes in the DOS image's last (only) page
    struct.pack_into("<I", data, 0x3C, SHORT_PE_AT)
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


def round_up(value, step):
    return (value + step - 1) // step * step


def refuse_loader_data_in(data, first, end):
    """The loader reads its tables before the program runs: none may lie among the packed bytes."""
    optional = pe_offset(data) + 24
    directories = struct.unpack_from("<I", data, optional + 92)[0]
    for index in range(directories):
        address, size = struct.unpack_from("<II", data, optional + 96 + 8 * index)
        if size and first <= address < end:
            raise SystemExit(f"finish-stub: data directory {index} lies among the constants to pack")


ZOPFLI_ITERATIONS = 100


def deflate(data):
    zopfli = shutil.which("zopfli")
    if not zopfli:
        raise SystemExit("finish-stub: zopfli is missing; run scripts/install-deps.sh")
    # zopfli reads a file, not a pipe.
    with tempfile.NamedTemporaryFile(suffix=".bin") as constants:
        constants.write(data)
        constants.flush()
        stream = subprocess.run([zopfli, "--zlib", "-c", f"--i{ZOPFLI_ITERATIONS}", constants.name],
                                capture_output=True, check=True).stdout
    if zlib.decompress(stream) != data:
        raise SystemExit("finish-stub: zopfli's stream does not inflate to the constants")
    return stream


def pack_constants(path):
    data = bytearray(open(path, "rb").read())
    names = section_names(data)
    if PACKED_SECTION not in names:
        raise SystemExit(f"finish-stub: the stub has no {PACKED_SECTION} section to pack")
    table, count = section_table(data)
    header = table + 40 * names.index(PACKED_SECTION)
    virtual_size, address, raw_size, raw_at = struct.unpack_from("<IIII", data, header + 8)
    refuse_loader_data_in(data, address, address + virtual_size)
    constants = bytes(data[raw_at:raw_at + min(raw_size, virtual_size)])
    constants += bytes(virtual_size - len(constants))
    # The stream's own Adler-32 is left off: the record carries it, and the program checks it.
    packed = deflate(constants)[:-4]
    if len(packed) >= virtual_size:
        raise SystemExit("finish-stub: the constants do not get smaller when packed")
    record = data.find(RECORD_MARK)
    if record < 0 or data.find(RECORD_MARK, record + 1) >= 0:
        raise SystemExit("finish-stub: the packing record's mark is missing or not unique")
    image_base = struct.unpack_from("<I", data, pe_offset(data) + 24 + 28)[0]
    struct.pack_into("<IIII", data, record + len(RECORD_MARK), image_base + address, virtual_size, len(packed),
                     zlib.adler32(constants))
    new_raw_size = round_up(len(packed), FILE_BLOCK)
    moved = new_raw_size - raw_size
    data[raw_at:raw_at + raw_size] = packed + bytes(new_raw_size - len(packed))
    struct.pack_into("<I", data, header + 16, new_raw_size)
    # Written once at start-up, then made read-only again by the program.
    struct.pack_into("<I", data, header + 36, SCN_INITIALIZED_DATA | SCN_MEM_READ | SCN_MEM_WRITE)
    for index in range(count):
        at = table + 40 * index + 20
        later_raw_at = struct.unpack_from("<I", data, at)[0]
        if later_raw_at > raw_at:
            struct.pack_into("<I", data, at, later_raw_at + moved)
    open(path, "wb").write(data)


def main(objcopy, path):
    drop_unwind_tables(objcopy, path)
    shorten_dos_stub(path)
    trim_headers(path)
    pack_constants(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
