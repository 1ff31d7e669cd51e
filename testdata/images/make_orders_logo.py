#!/usr/bin/env python3
"""Writes orders_logo.bmp, the picture of the sample report's heading, beside
the sample page (../files) and beside the sample report's source (../reports): a
96 x 64 24-bit BMP of a rising bar chart, orange bars with white tops on
a navy field with a lighter baseline, written straight from the BMP layout.
Run from this folder: python3 make_orders_logo.py"""
import struct

WIDTH, HEIGHT = 96, 64
NAVY = (31, 78, 153)
LIGHT = (220, 230, 245)
ORANGE = (240, 150, 30)
WHITE = (255, 255, 255)
BARS = [(10, 34), (30, 24), (50, 14), (70, 6)]  # left edge and top of each bar


def colour(x, y):
    if y in (54, 55) and 6 <= x < 90:
        return LIGHT
    for left, top in BARS:
        if left <= x < left + 16 and top <= y < 54:
            return WHITE if y < top + 3 else ORANGE
    return NAVY


row_bytes = (WIDTH * 3 + 3) // 4 * 4
pixels = bytearray()
for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
    row = bytearray()
    for x in range(WIDTH):
        r, g, b = colour(x, y)
        row += bytes((b, g, r))
    row += bytes(row_bytes - len(row))
    pixels += row
info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
for folder in ('../files', '../reports'):
    with open(folder + '/orders_logo.bmp', 'wb') as out:
        out.write(header + info + pixels)
