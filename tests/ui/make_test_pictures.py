#!/usr/bin/env python3
"""Writes the ui tests' pictures: tiny 24-bit BMPs of plain colour bands, a
resource script that numbers them and a header with the numbers.

usage: make_test_pictures.py OUTPUT_DIR
"""
import os
import struct
import sys

# number, name, width, height, bands as (first column, colour); a band runs
# to the next band's first column.
PICTURES = [
    (101, "RED_30X20", 30, 20, [(0, (255, 0, 0))]),
    (102, "SPLIT_60X4", 60, 4, [(0, (0, 0, 255)), (30, (255, 255, 0))]),  # blue, then yellow
    (103, "BUTTON_NORMAL", 40, 20, [(0, (0, 0, 200))]),
    (104, "BUTTON_OVER", 40, 20, [(0, (0, 200, 0))]),
    (105, "BUTTON_PRESSED", 40, 20, [(0, (200, 0, 0))]),
    (106, "BUTTON_DISABLED", 40, 20, [(0, (100, 100, 100))]),
    (107, "FILL_4X10", 4, 10, [(0, (255, 128, 0))]),
    (108, "BUTTON_WIDE", 50, 30, [(0, (0, 100, 100))]),
]


def bmp(width, height, bands):
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for _ in range(height):
        row = bytearray()
        for x in range(width):
            colour = [c for start, c in bands if start <= x][-1]
            r, g, b = colour
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        pixels += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + bytes(pixels)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rc = []
    h = ["#pragma once", "// Made by make_test_pictures.py.", "namespace uitest {"]
    for number, name, w, hgt, bands in PICTURES:
        path = os.path.join(out, name.lower() + ".bmp")
        with open(path, "wb") as f:
            f.write(bmp(w, hgt, bands))
        rc.append('%d BITMAP "%s"' % (number, path.replace("\\", "/")))
        h.append("constexpr int k%s = %d;" % ("".join(p.capitalize() for p in name.lower().split("_")), number))
    h.append("}  // namespace uitest")
    with open(os.path.join(out, "test_pictures.rc"), "w") as f:
        f.write("\n".join(rc) + "\n")
    with open(os.path.join(out, "test_pictures.h"), "w") as f:
        f.write("\n".join(h) + "\n")


if __name__ == "__main__":
    main()
