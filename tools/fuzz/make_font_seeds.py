#!/usr/bin/env python3
"""Writes seed fonts for fuzz_font: a tiny TrueType font (a simple glyph, a
composite, format-4 cmap, EBLC/EBDT strike at 12 ppem) and fonts of the
engine's own format (bitmap, Hangul and hinted outline blocks).
Usage: make_font_seeds.py OUTDIR"""
import os
import struct
import sys


def be16(v):
    return struct.pack('>H', v & 0xFFFF)


def be32(v):
    return struct.pack('>I', v & 0xFFFFFFFF)


def pad4(b):
    return b + b'\0' * (-len(b) % 4)


def truetype():
    upem = 1000
    # glyph 0: empty; glyph 1: a square; glyph 2: composite of glyph 1 twice.
    square = struct.pack('>hhhhh', 1, 100, 0, 600, 700) + be16(3) + be16(0)
    square += bytes([1, 1, 1, 1])  # on-curve, long deltas
    square += struct.pack('>hhhh', 100, 500, 0, -500)
    square += struct.pack('>hhhh', 0, 0, 700, 0)
    comp = struct.pack('>hhhhh', -1, 100, 0, 1100, 700)
    comp += be16(0x0020 | 0x0002 | 0x0001) + be16(1) + struct.pack('>hh', 0, 0)
    comp += be16(0x0002 | 0x0001 | 0x0008) + be16(1) + struct.pack('>hh', 500, 0) + be16(0x2000)
    glyphs = [b'', pad4(square), pad4(comp)]
    glyf = b''.join(glyphs)
    loca = b''
    off = 0
    for g in glyphs:
        loca += be32(off)
        off += len(g)
    loca += be32(off)
    hmtx = struct.pack('>Hh', 600, 0) + struct.pack('>Hh', 700, 100) + struct.pack('>Hh', 1200, 100)
    # cmap format 4: 'A' -> 1, 'B' -> 2.
    segs = [(0x41, 0x42, -0x40), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    sub = be16(4) + be16(0) + be16(0) + be16(2 * n) + be16(2) + be16(0) + be16(0)
    sub += b''.join(be16(e) for _, e, _ in segs) + be16(0)
    sub += b''.join(be16(s) for s, _, _ in segs)
    sub += b''.join(be16(d) for _, _, d in segs)
    sub += b''.join(be16(0) for _ in segs)
    sub = sub[:2] + be16(len(sub)) + sub[4:]
    cmap = be16(0) + be16(1) + be16(3) + be16(1) + be32(12) + sub
    head = be32(0x10000) + be32(0) + be32(0) + be32(0x5F0F3CF5) + be16(0) + be16(upem)
    head += b'\0' * 16 + struct.pack('>hhhh', 0, 0, 1100, 700) + be16(0) + be16(8) + be16(2) + be16(1) + be16(0)
    hhea = be32(0x10000) + struct.pack('>hhh', 800, -200, 0) + be16(1200) + b'\0' * 22 + be16(3)
    maxp = be32(0x10000) + be16(3) + be16(4) + be16(1) + be16(8) + be16(2) + be16(2) + be16(0) + be16(0)
    maxp += be16(0) + be16(0) + be16(0) + be16(0) + be16(16) + be16(2)
    name_str = 'Seed'.encode('utf-16-be')
    name = be16(0) + be16(1) + be16(18) + be16(3) + be16(1) + be16(1033) + be16(1) + be16(len(name_str)) + be16(0) + name_str
    # EBLC: one strike at 12 ppem, index format 1, image format 1 (byte aligned), glyph 1.
    image = bytes([8, 8, 0, 8, 9]) + bytes([0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF])
    ebdt = be32(0x20000) + image
    index_sub = be16(1) + be16(1) + be32(4) + be32(0) + be32(len(image))
    array = be16(1) + be16(1) + be32(8)
    size_table = be32(8 + 48) + be32(len(array) + len(index_sub)) + be32(1) + be32(0)
    size_table += bytes([10, 0xFE, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + bytes(12) + be16(1) + be16(1) + bytes([12, 12, 1, 1])
    eblc = be32(0x20000) + be32(1) + size_table + array + index_sub
    tables = {b'cmap': cmap, b'glyf': glyf, b'head': head, b'hhea': hhea, b'hmtx': hmtx, b'loca': loca,
              b'maxp': maxp, b'name': name, b'EBLC': eblc, b'EBDT': ebdt}
    out = be32(0x10000) + be16(len(tables)) + be16(0) + be16(0) + be16(0)
    offset = 12 + 16 * len(tables)
    body = b''
    for tag in sorted(tables):
        data = tables[tag]
        out += tag + be32(0) + be32(offset + len(body)) + be32(len(data))
        body += pad4(data)
    return out + body


def own_block(first, last, handler, reader, kind, glyph_param, advance_param, placement, tables, data, last_block):
    b = bytearray(40)
    b[0:2] = be16(first)
    b[2:4] = be16(last)
    b[16] = handler
    b[17] = reader
    b[19] = kind
    b[24:28] = be32(glyph_param)
    b[28:32] = be32(advance_param)
    b[32:36] = bytes(placement)
    b[36:40] = be32(10)
    b += tables
    b = bytearray(pad4(bytes(b)))
    b[12:16] = be32(len(b))
    b += data
    b = bytearray(pad4(bytes(b)))
    if not last_block:
        b[4:8] = be32(len(b))
    return bytes(b)


def own_font():
    bitmap = own_block(0x41, 0x42, 0, 0, 1, 2 << 16, 9, [0, 0, 8, 2], b'', bytes([0x81, 0xC0, 0x3C, 0x3C]), False)
    hangul_data = b''.join(bytes([g + 1, g]) for g in range(90))
    hangul = own_block(0xAC00, 0xD7A3, 6, 0, 2, 2 << 16, 0, [0, 0, 8, 1], bytes([0, 90, 0, 0]), hangul_data, False)
    triangle = bytes([0x03, 0xF6, 0xA0, 0x0A, 0x00, 0x64, 0x78, 0xFF, 0x01, 0x84, 0x00, 0x90, 0x01, 0x02, 0x2D])
    stems = bytes([0x02, 0x3A, 0x0A, 0x81, 0x05, 0x82, 0x10, 0x02, 0x00, 0x0A, 0x00])
    composite = bytes([0xFF, 0x09, 0x01, 0x02, 0xFD, 0x39, 0x02, 0x00, 0x10, 0x00, 0x00])
    records = b''.join(g.ljust(24, b'\0') for g in (triangle, stems, composite))
    outline = own_block(0x61, 0x63, 0, 0, 0x80, 24 << 16, 500, [0x03, 0xE8, 0, 0], b'', records, False)
    end = be16(0xFFFF) + bytes(38)
    body = bitmap + hangul + outline + end
    options = bytes([2, 0, 64, 5, 0x1F, 0x40, 6, 0xF8, 0x30, 3, 2, 0, ord('S'), 0, ord('d'), 0])
    header = b'UTF\0' + be32(0) + be32(7) + be16(0) + bytes([0, 0, 0, 4]) + be16(8) + be16(64) + be16(0)
    header += be32(28 + len(body))
    font = pad4(header + body + options)
    font = font[:4] + be32(len(font)) + font[8:]
    return font + be32(0xFFFFFFFF)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'tiny.ttf'), 'wb') as f:
        f.write(truetype())
    with open(os.path.join(out, 'own.utf'), 'wb') as f:
        f.write(own_font())


if __name__ == '__main__':
    main()
