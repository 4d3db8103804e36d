#!/usr/bin/env python3
"""Writes seeds for fuzz_font_program from Debian's font packages: the CFF
table of a URW OpenType font (roads byte 1), a DejaVu TrueType font (2, with
the embedded-map flag 10) and a URW Type 1 program (0).
Usage: make_font_program_seeds.py OUTDIR"""
import os
import struct
import sys


def table(font, tag):
    n = struct.unpack('>H', font[4:6])[0]
    for i in range(n):
        e = 12 + 16 * i
        if font[e:e + 4] == tag:
            off, length = struct.unpack('>II', font[e + 8:e + 16])
            return font[off:off + length]
    return b''


def main(out):
    os.makedirs(out, exist_ok=True)
    otf = open('/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf', 'rb').read()
    open(os.path.join(out, 'cff'), 'wb').write(b'\x01' + table(otf, b'CFF '))
    ttf = open('/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf', 'rb').read()
    open(os.path.join(out, 'truetype'), 'wb').write(b'\x02' + ttf)
    open(os.path.join(out, 'truetype-map'), 'wb').write(b'\x0a' + ttf)
    t1 = open('/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1', 'rb').read()
    open(os.path.join(out, 'type1'), 'wb').write(b'\x00' + t1[:4000])


if __name__ == '__main__':
    main(sys.argv[1])
