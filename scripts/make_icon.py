#!/usr/bin/env python3
"""Writes resources/mainicon.ico, the program's icon MAINICON: an artist's
palette with dabs of paint and a brush across it, 32 x 32 pixels in 16
colours (4 bits per pixel) with a transparency mask.

The picture is drawn below, one character per pixel; '.' is transparent.
Run from anywhere: python3 scripts/make_icon.py
"""

import pathlib
import struct

# Character -> (index, (red, green, blue)). Index 0 is what masked-out pixels
# hold; it is black, as icon masks expect.
PALETTE = {
    ".": (0, (0, 0, 0)),          # transparent
    "K": (1, (74, 44, 16)),       # outline
    "w": (2, (214, 168, 106)),    # wood
    "l": (3, (240, 208, 160)),    # wood, lit
    "r": (4, (220, 30, 40)),      # red paint
    "o": (5, (250, 140, 20)),     # orange paint
    "y": (6, (250, 220, 40)),     # yellow paint
    "g": (7, (40, 160, 60)),      # green paint
    "b": (8, (30, 100, 220)),     # blue paint
    "v": (9, (140, 60, 190)),     # violet paint
    "W": (10, (255, 255, 255)),   # white paint
    "h": (11, (150, 40, 30)),     # brush handle
    "s": (12, (190, 190, 200)),   # ferrule
    "S": (13, (110, 110, 120)),   # ferrule, shaded
    "k": (14, (30, 30, 30)),      # bristles
    "d": (15, (176, 128, 70)),    # wood, shaded
}

PICTURE = """
.............................KKK
............................KhhK
...........................KhhhK
..........................KhhhK.
.........................KhhhK..
........................KhhhK...
.......................KhhhK....
......................KhhhK.....
.....................KhhhK......
..........KKKKKKKK..KhhhK.......
.......KKKllllllllKKhhhK........
.....KKlllyywwwwggKhhhK.........
....KllwwyyyywwggKsKhKwK........
...KlwwwwyyyywwgKsssKwwwK.......
..KlwrrwwwyywwwKsssSKwbbwwK.....
..KlrrrrwwwwwwkkksSKwbbbbwK.....
.KlwrrrrwwwwwkkkkKwwbbbbwwK.....
.KlwwrrwwwwwkrkkkwwwwbbwwwK.....
.KlwwwwwwwwkrrrkddwwwwwwwwK.....
KlwwwwwwwwwrrrkddwwwwwwwwwwK....
.KwwwwwwwwrrrkddwwwwwvvwwwdK....
.KwwwwwKKKrrwddwwwwwvvvvwwdK....
.KwwwwK....KwwwwwwwvvvvwKK......
..KwwwK....KwwwWWwwwvvwK........
..KwwwK....KwwWWWWwwwwdK........
...KwwwKKKKwwwWWWWwwwwdK........
....KwwwwwwwwwwWWwwwwddK........
.....KKdwwwwwwwwwwwwddK.........
.......KKKddddddddKKK...........
..........KKKKKKKK..............
................................
................................
"""

SIZE = 32


def rows():
    lines = [line for line in PICTURE.splitlines() if line]
    assert len(lines) == SIZE and all(len(line) == SIZE for line in lines), "picture is 32 x 32"
    return lines


def icon_bytes():
    lines = rows()
    colours = [None] * 16
    for index, rgb in PALETTE.values():
        colours[index] = rgb
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)

    # Both bitmaps are stored bottom row first; rows are padded to 4 bytes.
    pixels = b""
    mask = b""
    for line in reversed(lines):
        indexes = [PALETTE[c][0] for c in line]
        pixels += bytes((indexes[x] << 4) | indexes[x + 1] for x in range(0, SIZE, 2))
        bits = 0
        for c in line:
            bits = (bits << 1) | (1 if c == "." else 0)
        mask += bits.to_bytes(SIZE // 8, "big")  # 32 pixels: 4 bytes, no padding needed

    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(pixels) + len(mask), 0, 0, 16, 0)
    image = header + palette + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "mainicon.ico"
    out.write_bytes(icon_bytes())
    print(f"wrote {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
