#!/usr/bin/env python3
"""Writes the ui tests' pictures: tiny 24-bit PNGs of plain colour bands, a
resource script that numbers them and a header with the numbers.

usage: make_test_pictures.py OUTPUT_DIR
"""
import os
import struct
import sys
import zlib

# number, name, width, height, bands as (first column, colour); a band runs
# to the next band's first column. An optional sixth item colours the top row
# alone, so that a picture turned upside down shows.
PICTURES = [
    (101, "RED_30X20", 30, 20, [(0, (255, 0, 0))]),
    (102, "SPLIT_60X4", 60, 4, [(0, (0, 0, 255)), (30, (255, 255, 0))]),  # blue, then yellow
    (103, "BUTTON_NORMAL", 40, 20, [(0, (0, 0, 200))]),
    (104, "BUTTON_OVER", 40, 20, [(0, (0, 200, 0))]),
    (105, "BUTTON_PRESSED", 40, 20, [(0, (200, 0, 0))]),
    (106, "BUTTON_DISABLED", 40, 20, [(0, (100, 100, 100))]),
    (107, "FILL_4X10", 4, 10, [(0, (255, 128, 0))]),
    (108, "BUTTON_WIDE", 50, 30, [(0, (0, 100, 100))]),
    (109, "TOP_ROW_5X3", 5, 3, [(0, (0, 0, 255))], (255, 0, 0)),  # red top row over blue
]
# A picture whose data stops inside its header.
BROKEN = (110, "BROKEN")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, bands, top=None):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        for x in range(width):
            raw += bytes(top if top and y == 0 else [c for start, c in bands if start <= x][-1])
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


def write(out, rc, h, number, name, data):
    path = os.path.join(out, name.lower() + ".png")
    with open(path, "wb") as f:
        f.write(data)
    rc.append('%d PNG "%s"' % (number, path.replace("\\", "/")))
    h.append("constexpr int k%s = %d;" % ("".join(p.capitalize() for p in name.lower().split("_")), number))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rc = []
    h = ["#pragma once", "// Made by make_test_pictures.py.", "namespace uitest {"]
    for number, name, w, hgt, bands, *top in PICTURES:
        write(out, rc, h, number, name, png(w, hgt, bands, *top))
    write(out, rc, h, *BROKEN, png(5, 3, [(0, (0, 0, 0))])[:20])
    h.append("}  // namespace uitest")
    with open(os.path.join(out, "test_pictures.rc"), "w") as f:
        f.write("\n".join(rc) + "\n")
    with open(os.path.join(out, "test_pictures.h"), "w") as f:
        f.write("\n".join(h) + "\n")


if __name__ == "__main__":
    main()
