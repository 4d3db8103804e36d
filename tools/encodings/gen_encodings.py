#!/usr/bin/env python3
"""Writes pdf/render/pdf_simple_font_encodings.cpp: the four built-in
encodings of simple fonts as tables of 256 glyph names.

WinAnsiEncoding and MacRomanEncoding come from Python's cp1252 and
mac_roman code pages named through the Adobe Glyph List For New Fonts of
Debian's aglfn package (/usr/share/aglfn/aglfn.txt), limited to the
Latin character set of PDF encodings; StandardEncoding and
MacExpertEncoding are listed here.
    python3 tools/encodings/gen_encodings.py > pdf/render/pdf_simple_font_encodings.cpp
"""
import sys

aglfn = {}
for line in open('/usr/share/aglfn/aglfn.txt', encoding='ascii'):
    if line.startswith('#'):
        continue
    code, name, _ = line.strip().split(';', 2)
    aglfn[int(code, 16)] = name


def ascii_names():
    names = [None] * 256
    for c in range(0x20, 0x7F):
        names[c] = aglfn[c]
    return names


def from_codec(codec, lo):
    names = ascii_names()
    for c in range(lo, 256):
        try:
            u = ord(bytes([c]).decode(codec))
        except UnicodeDecodeError:
            continue
        names[c] = aglfn.get(u)
    return names


win = from_codec('cp1252', 0x80)
for c in (127, 129, 141, 143, 144, 157):
    win[c] = 'bullet'
win[160] = 'space'
win[173] = 'hyphen'

mac = from_codec('mac_roman', 0x80)
# Mathematical and private-use glyphs of the Mac code page are no part of
# the Latin character set; code 0xDB is the currency sign there.
for c in (0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7):
    mac[c] = None
mac[0xDB] = 'currency'
mac[0xCA] = 'space'
mac[0xF0] = 'apple'
mac[0xDE] = 'fi'
mac[0xDF] = 'fl'

std = ascii_names()
std[0x27] = 'quoteright'
std[0x60] = 'quoteleft'
std_high = {
    0xA1: 'exclamdown', 0xA2: 'cent', 0xA3: 'sterling', 0xA4: 'fraction', 0xA5: 'yen', 0xA6: 'florin',
    0xA7: 'section', 0xA8: 'currency', 0xA9: 'quotesingle', 0xAA: 'quotedblleft', 0xAB: 'guillemotleft',
    0xAC: 'guilsinglleft', 0xAD: 'guilsinglright', 0xAE: 'fi', 0xAF: 'fl', 0xB1: 'endash', 0xB2: 'dagger',
    0xB3: 'daggerdbl', 0xB4: 'periodcentered', 0xB6: 'paragraph', 0xB7: 'bullet', 0xB8: 'quotesinglbase',
    0xB9: 'quotedblbase', 0xBA: 'quotedblright', 0xBB: 'guillemotright', 0xBC: 'ellipsis',
    0xBD: 'perthousand', 0xBF: 'questiondown', 0xC1: 'grave', 0xC2: 'acute', 0xC3: 'circumflex',
    0xC4: 'tilde', 0xC5: 'macron', 0xC6: 'breve', 0xC7: 'dotaccent', 0xC8: 'dieresis', 0xCA: 'ring',
    0xCB: 'cedilla', 0xCD: 'hungarumlaut', 0xCE: 'ogonek', 0xCF: 'caron', 0xD0: 'emdash', 0xE1: 'AE',
    0xE3: 'ordfeminine', 0xE8: 'Lslash', 0xE9: 'Oslash', 0xEA: 'OE', 0xEB: 'ordmasculine', 0xF1: 'ae',
    0xF5: 'dotlessi', 0xF8: 'lslash', 0xF9: 'oslash', 0xFA: 'oe', 0xFB: 'germandbls'}
for c, n in std_high.items():
    std[c] = n

expert = [None] * 256
expert_list = {
    0x20: 'space', 0x21: 'exclamsmall', 0x22: 'Hungarumlautsmall', 0x23: 'centoldstyle',
    0x24: 'dollaroldstyle', 0x25: 'dollarsuperior', 0x26: 'ampersandsmall', 0x27: 'Acutesmall',
    0x28: 'parenleftsuperior', 0x29: 'parenrightsuperior', 0x2A: 'twodotenleader', 0x2B: 'onedotenleader',
    0x2C: 'comma', 0x2D: 'hyphen', 0x2E: 'period', 0x2F: 'fraction', 0x3A: 'colon', 0x3B: 'semicolon',
    0x3D: 'threequartersemdash', 0x3F: 'questionsmall', 0x44: 'Ethsmall', 0x47: 'onequarter',
    0x48: 'onehalf', 0x49: 'threequarters', 0x4A: 'oneeighth', 0x4B: 'threeeighths', 0x4C: 'fiveeighths',
    0x4D: 'seveneighths', 0x4E: 'onethird', 0x4F: 'twothirds', 0x56: 'ff', 0x57: 'fi', 0x58: 'fl',
    0x59: 'ffi', 0x5A: 'ffl', 0x5B: 'parenleftinferior', 0x5D: 'parenrightinferior',
    0x5E: 'Circumflexsmall', 0x5F: 'hypheninferior', 0x60: 'Gravesmall', 0x7B: 'colonmonetary',
    0x7C: 'onefitted', 0x7D: 'rupiah', 0x7E: 'Tildesmall', 0x81: 'asuperior', 0x82: 'centsuperior',
    0x87: 'Aacutesmall', 0x88: 'Agravesmall', 0x89: 'Acircumflexsmall', 0x8A: 'Adieresissmall',
    0x8B: 'Atildesmall', 0x8C: 'Aringsmall', 0x8D: 'Ccedillasmall', 0x8E: 'Eacutesmall',
    0x8F: 'Egravesmall', 0x90: 'Ecircumflexsmall', 0x91: 'Edieresissmall', 0x92: 'Iacutesmall',
    0x93: 'Igravesmall', 0x94: 'Icircumflexsmall', 0x95: 'Idieresissmall', 0x96: 'Ntildesmall',
    0x97: 'Oacutesmall', 0x98: 'Ogravesmall', 0x99: 'Ocircumflexsmall', 0x9A: 'Odieresissmall',
    0x9B: 'Otildesmall', 0x9C: 'Uacutesmall', 0x9D: 'Ugravesmall', 0x9E: 'Ucircumflexsmall',
    0x9F: 'Udieresissmall', 0xA1: 'eightsuperior', 0xA2: 'fourinferior', 0xA3: 'threeinferior',
    0xA4: 'sixinferior', 0xA5: 'eightinferior', 0xA6: 'seveninferior', 0xA7: 'Scaronsmall',
    0xA9: 'centinferior', 0xAA: 'twoinferior', 0xAC: 'Dieresissmall', 0xAE: 'Caronsmall',
    0xAF: 'osuperior', 0xB0: 'fiveinferior', 0xB2: 'commainferior', 0xB3: 'periodinferior',
    0xB4: 'Yacutesmall', 0xB6: 'dollarinferior', 0xB9: 'Thornsmall', 0xBB: 'nineinferior',
    0xBC: 'zeroinferior', 0xBD: 'Zcaronsmall', 0xBE: 'AEsmall', 0xBF: 'Oslashsmall',
    0xC0: 'questiondownsmall', 0xC1: 'oneinferior', 0xC2: 'Lslashsmall', 0xC9: 'Cedillasmall',
    0xCF: 'OEsmall', 0xD0: 'figuredash', 0xD1: 'hyphensuperior', 0xD6: 'exclamdownsmall',
    0xD8: 'Ydieresissmall', 0xDA: 'onesuperior', 0xDB: 'twosuperior', 0xDC: 'threesuperior',
    0xDD: 'foursuperior', 0xDE: 'fivesuperior', 0xDF: 'sixsuperior', 0xE0: 'sevensuperior',
    0xE1: 'ninesuperior', 0xE2: 'zerosuperior', 0xE4: 'esuperior', 0xE5: 'rsuperior', 0xE6: 'tsuperior',
    0xE9: 'isuperior', 0xEA: 'ssuperior', 0xEB: 'dsuperior', 0xF1: 'lsuperior', 0xF2: 'Ogoneksmall',
    0xF3: 'Brevesmall', 0xF4: 'Macronsmall', 0xF5: 'bsuperior', 0xF6: 'nsuperior', 0xF7: 'msuperior',
    0xF8: 'commasuperior', 0xF9: 'periodsuperior', 0xFA: 'Dotaccentsmall', 0xFB: 'Ringsmall'}
digits = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine']
for i, d in enumerate(digits):
    expert_list[0x30 + i] = d + 'oldstyle'
for i in range(26):
    expert_list[0x61 + i] = chr(ord('A') + i) + 'small'
for c, n in expert_list.items():
    expert[c] = n


def table(cname, names):
    out = ['const char* const %s[256] = {' % cname]
    for row in range(0, 256, 8):
        cells = ['"%s"' % n if n else 'nullptr' for n in names[row:row + 8]]
        out.append('    ' + ', '.join(cells) + ',')
    out.append('};')
    return '\n'.join(out)


print('// Generated by tools/encodings/gen_encodings.py; do not edit.')
print('#include "pdf/render/pdf_simple_font_encodings.h"')
print()
for cname, names in (('kPdfStandardEncoding', std), ('kPdfMacRomanEncoding', mac),
                     ('kPdfWinAnsiEncoding', win), ('kPdfMacExpertEncoding', expert)):
    print(table(cname, names))
    print()
