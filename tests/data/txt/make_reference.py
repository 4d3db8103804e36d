#!/usr/bin/env python3
"""Writes, for each CP949 corpus text, a flat office document of the same
text as the viewer lays it out (A4, margins 20 mm top, 15 mm bottom, 30 mm
at the sides, NanumGothic at 10 points, one paragraph per line, no spacing
between paragraphs). A reference office suite turned them into PDF
("--convert-to pdf") and its page counts are the referencePages of
tests/engine/txt_krx_road_test.cpp. Tests never run this.

usage: make_reference.py CORPUS_TXT_DIR OUT_DIR
"""
import html
import os
import sys

PAGE = ('<style:page-layout-properties fo:page-width="21.001cm" fo:page-height="29.7cm" fo:margin-top="2cm" '
        'fo:margin-bottom="1.5cm" fo:margin-left="3cm" fo:margin-right="3cm"/>')
TEXT = ('<style:text-properties style:font-name="NanumGothic" fo:font-size="10pt" style:font-name-asian="NanumGothic" '
        'style:font-size-asian="10pt" style:font-name-complex="NanumGothic" style:font-size-complex="10pt"/>')


def document(lines):
    body = ''.join('<text:p text:style-name="P">%s</text:p>\n' %
                   html.escape(l).replace('\t', '<text:tab/>').replace('  ', ' <text:s/>') for l in lines)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="NanumGothic" svg:font-family="NanumGothic"/></office:font-face-decls>
<office:styles><style:style style:name="P" style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0cm"/>{TEXT}</style:style></office:styles>
<office:automatic-styles><style:page-layout style:name="pm1">{PAGE}</style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
{body}</office:text></office:body></office:document>'''


def main():
    src, out = sys.argv[1], sys.argv[2]
    for name in sorted(os.listdir(src)):
        if not name.endswith('.txt') or 'utf-8' in name or 'iso-2022' in name:
            continue
        text = open(os.path.join(src, name), 'rb').read().decode('cp949', errors='replace')
        lines = text.replace('\r\n', '\n').replace('\r', '\n').split('\n')
        if lines and lines[-1] == '':
            lines.pop()
        with open(os.path.join(out, name[:-4] + '.fodt'), 'w', encoding='utf-8') as f:
            f.write(document(lines))


if __name__ == '__main__':
    main()
