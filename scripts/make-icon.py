#!/usr/bin/env python3
"""Draws the program icon: a closed carton with a down arrow, in the 16-colour VGA palette.

Two images (32x32 and 16x16, 4 bits per pixel) keep the icon small. Run it to regenerate
src/resources/tolvane.ico; the result is committed so that the build needs no Python.
"""
import struct
import sys

VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, BLACK, DARK_YELLOW, YELLOW, BLUE, WHITE = None, 0, 3, 11, 4, 15


def draw(size):
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                px[y][x] = colour

    rect(3, 12, 29, 30, BLACK)          # carton outline
    rect(4, 13, 28, 29, YELLOW)         # front
    rect(4, 13, 28, 16, DARK_YELLOW)    # lid band
    rect(14, 13, 18, 29, DARK_YELLOW)   # tape
    rect(13, 1, 19, 9, BLUE)            # arrow shaft
    for row in range(6):                # arrow head
        rect(10 + row, 9 + row, 22 - row, 10 + row, BLUE)
    return px


def image(size):
    px = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in VGA)
    xor = bytearray()
    and_mask = bytearray()
    and_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row = px[y]
        for x in range(0, size, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append(hi << 4 | lo)
        bits = bytearray(and_stride)
        for x in range(size):
            if row[x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    return header + palette + bytes(xor) + bytes(and_mask)


def main(path):
    images = [image(32), image(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "src/resources/tolvane.ico")
