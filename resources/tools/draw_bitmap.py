#!/usr/bin/env python3
"""Draws a 16-colour (4 bits per pixel) BMP file from a text pixel map.

The map names the image size, up to 16 colours as a character and its red, green and
blue, then the pixels, one character each, from the top-left corner:

    size 48 24
    colour . 192 192 192
    colour k 0 0 0
    pixels
    ..kk..
    .k..k.

Rows shorter than the width, and the rows below the last one, are filled with the first
colour. Lines starting with '#' are comments.

    draw_bitmap.py glyphs.txt glyphs.bmp
"""

import struct
import sys


class MapError(Exception):
    pass


def read_map(lines):
    size = None
    colours = {}
    palette = []
    rows = None
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        if rows is not None:
            rows.append((number, line))
            continue
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "size" and len(words) == 3:
            size = (int(words[1]), int(words[2]))
        elif words[0] == "colour" and len(words) == 5 and len(words[1]) == 1:
            if words[1] in colours:
                raise MapError(f"line {number}: colour {words[1]!r} named twice")
            rgb = tuple(int(w) for w in words[2:])
            if any(not 0 <= c <= 255 for c in rgb):
                raise MapError(f"line {number}: colour values run from 0 to 255")
            colours[words[1]] = len(palette)
            palette.append(rgb)
        elif words == ["pixels"]:
            rows = []
        else:
            raise MapError(f"line {number}: cannot read {line!r}")
    if size is None or rows is None or not palette:
        raise MapError("a map needs a size, at least one colour and its pixels")
    if len(palette) > 16:
        raise MapError("a 4-bit image has at most 16 colours")
    width, height = size
    if len(rows) > height:
        raise MapError(f"{len(rows)} rows do not fit a height of {height}")
    pixels = [[0] * width for _ in range(height)]
    for y, (number, row) in enumerate(rows):
        if len(row) > width:
            raise MapError(f"line {number}: {len(row)} pixels do not fit a width of {width}")
        for x, char in enumerate(row):
            if char not in colours:
                raise MapError(f"line {number}: no colour is named {char!r}")
            pixels[y][x] = colours[char]
    return width, height, palette, pixels


def bmp_bytes(width, height, palette, pixels):
    row_bytes = ((width * 4 + 31) // 32) * 4
    image = bytearray()
    for row in reversed(pixels):  # bottom-up
        packed = bytearray(row_bytes)
        for x, index in enumerate(row):
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
        image += packed
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    colour_table += bytes(4 * (16 - len(palette)))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(image), 3780, 3780, 16, 0)
    offset = 14 + len(info) + len(colour_table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return header + info + colour_table + bytes(image)


def main(argv):
    if len(argv) != 3:
        print("usage: draw_bitmap.py MAP BMP", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="ascii") as source:
            drawn = bmp_bytes(*read_map(source))
    except (MapError, ValueError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as target:
        target.write(drawn)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
