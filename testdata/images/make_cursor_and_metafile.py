#!/usr/bin/env python3
"""Writes the cursor and metafile fixtures straight from the file formats'
published layouts, independently of the engine's readers:
  arrow.cur     a 32 x 32 monochrome cursor, hotspot (5, 7): the XOR mask
                has its top-left 8 x 8 square set, the AND mask its left half
  colour.cur    the same entry as a 4-bit colour cursor
  chart.wmf     a placeable metafile, box 0,0 - 1000,500 at 1000 units per
                inch, that fills a red rectangle over the whole box
  plain.wmf     the same metafile without its placeable header
Run from this folder: python3 make_cursor_and_metafile.py"""
import struct


def cursor(bits_per_pixel):
    width = height = 32
    colours = 1 << bits_per_pixel
    row = (width * bits_per_pixel + 31) // 32 * 4
    mask_row = (width + 31) // 32 * 4
    header = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, bits_per_pixel, 0, 0, 0, 0, 0, 0)
    table = b''.join(struct.pack('<BBBB', v, v, v, 0) for v in
                     ([0, 255] if colours == 2 else [i * 17 for i in range(colours)]))
    xor_rows = []
    and_rows = []
    for y in range(height):  # top row first, stored bottom row first below
        if bits_per_pixel == 1:
            xor_rows.append((b'\xff' if y < 8 else b'\x00') + b'\x00' * (row - 1))
        else:
            xor_rows.append(bytes([0xff if y < 8 and x < 4 else 0 for x in range(row)]))
        and_rows.append(b'\xff\xff\x00\x00' + b'\x00' * (mask_row - 4))
    image = header + table + b''.join(reversed(xor_rows)) + b''.join(reversed(and_rows))
    head = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', width, height, 0, 0, 5, 7, len(image), 6 + 16)
    return head + entry + image


def metafile_body():
    records = [
        struct.pack('<IHHHHHH', 7, 0x02FC, 0, 0x00FF, 0x0000, 0, 0)[:14],  # CreateBrushIndirect(solid, red)
        struct.pack('<IHH', 4, 0x012D, 0),                                   # SelectObject(0)
        struct.pack('<IHhhhh', 7, 0x041B, 500, 1000, 0, 0),                  # Rectangle(0, 0, 1000, 500)
        struct.pack('<IH', 3, 0),                                            # end of file
    ]
    body = b''.join(records)
    words = (18 + len(body)) // 2
    return struct.pack('<HHHIHIH', 1, 9, 0x300, words, 1, 7, 0) + body


def placeable(body):
    fields = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1000, 500, 1000, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack('<H', fields[i:i + 2])[0]
    return fields + struct.pack('<H', checksum) + body


open('arrow.cur', 'wb').write(cursor(1))
open('colour.cur', 'wb').write(cursor(4))
open('chart.wmf', 'wb').write(placeable(metafile_body()))
open('plain.wmf', 'wb').write(metafile_body())
