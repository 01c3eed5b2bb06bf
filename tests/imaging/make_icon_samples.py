#!/usr/bin/env python3
"""Draws the source pictures of the icon and cursor samples as PNG files and builds the samples
from them with icotool: make_icon_samples.py <icotool> <output folder>. Also writes a small 24-bit
BMP for the bitmap resource of the picture tests.

Each sample's source PNG stays beside it as its reference: a loaded entry must match it pixel for
pixel after premultiplying. Colours per picture stay within the palette of the entry's depth, and
alpha is 0 or 255 except in the 32-bit pictures, so the conversion loses nothing."""
import os
import struct
import subprocess
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def write_bmp24(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top; rows stored bottom-up."""
    row = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line.extend((b, g, r))
        data.extend(line.ljust(row, b"\0"))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + header + bytes(data))


CLEAR = (0, 0, 0, 0)


def two_colours(x, y):
    if x + y < 6:
        return CLEAR
    return (255, 255, 255, 255) if (x // 2 + y // 2) % 2 else (0, 0, 0, 255)


def sixteen_colours(x, y):
    if x >= 28 and y < 4:
        return CLEAR
    i = (x // 4 + 2 * (y // 4)) % 15
    return (i * 17, 255 - i * 17, (i * 40) % 256, 255)


def many_colours(x, y):
    if (x - 24) ** 2 + (y - 24) ** 2 > 24 ** 2:
        return CLEAR
    return ((x // 4) * 20, (y // 4) * 20, 100, 255)


def true_colours(x, y):
    if x == y:
        return CLEAR
    return ((x * 10) % 256, (y * 10) % 256, (x * y) % 256, 255)


def graded_alpha(x, y):
    return (200, (x * 8) % 256, (y * 8) % 256, (x * 8 + y) % 256)


def arrow(x, y):
    if x <= y < 20 and x < 12:
        return (0, 0, 0, 255) if x == 0 or x == y else (255, 255, 255, 255)
    return CLEAR


def large(x, y):
    return (x, y, 255 - x, 255 if (x // 32 + y // 32) % 2 else 128)


SOURCES = {
    # name: (width, height, drawing)
    "d1_16": (16, 16, two_colours),
    "d4_32": (32, 32, sixteen_colours),
    "d8_48": (48, 48, many_colours),
    "d24_24": (24, 24, true_colours),
    "d32_32": (32, 32, graded_alpha),
    "d4_32x16": (32, 16, sixteen_colours),
    "arrow_32": (32, 32, arrow),
    "png_256": (256, 256, large),
}

# name: icotool arguments after -c (source names without .png are replaced by their files)
SAMPLES = {
    "depth1.ico": ["-b", "1", "d1_16"],
    "depth4.ico": ["-b", "4", "d4_32"],
    "depth8.ico": ["-b", "8", "d8_48"],
    "depth24.ico": ["-b", "24", "d24_24"],
    "depth32.ico": ["-b", "32", "d32_32"],
    "nonsquare.ico": ["-b", "4", "d4_32x16"],
    "png256.ico": ["-r", "png_256"],
    "hotspot.cur": ["--cursor", "-X", "5", "-Y", "7", "-b", "32", "arrow_32"],
    # Several entries: which one a wanted size picks.
    "several.ico": ["-b", "32", "d1_16", "-b", "32", "d32_32", "-b", "32", "d8_48", "-r", "png_256"],
}


def main():
    icotool, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, (w, h, draw) in SOURCES.items():
        write_png(os.path.join(out, name + ".png"), w, h, draw)
    write_bmp24(os.path.join(out, "rows24.bmp"), 5, 3, lambda x, y: (x * 50, y * 100, 7))
    for name, args in SAMPLES.items():
        files = [os.path.join(out, a + ".png") if a in SOURCES else a for a in args]
        subprocess.run([icotool, "-c", "-o", os.path.join(out, name)] + files, check=True)


if __name__ == "__main__":
    main()
