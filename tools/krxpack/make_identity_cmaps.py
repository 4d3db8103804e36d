#!/usr/bin/env python3
"""Writes members/Identity-H and members/Identity-V: every two-byte code is
its own CID (horizontal and vertical writing)."""
import os

here = os.path.dirname(os.path.abspath(__file__))
for name, wmode in (('Identity-H', 0), ('Identity-V', 1)):
    lines = ['%!PS-Adobe-3.0 Resource-CMap', '/CIDInit /ProcSet findresource begin',
             '12 dict begin', 'begincmap',
             '/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def',
             '/CMapName /%s def' % name, '/CMapType 1 def', '/WMode %d def' % wmode,
             '1 begincodespacerange', '<0000> <ffff>', 'endcodespacerange']
    for block in range(0, 256, 100):
        n = min(100, 256 - block)
        lines.append('%d begincidrange' % n)
        for hi in range(block, block + n):
            lines.append('<%02x00> <%02xff> %d' % (hi, hi, hi * 256))
        lines.append('endcidrange')
    lines += ['endcmap', 'CMapName currentdict /CMap defineresource pop', 'end', 'end', '']
    with open(os.path.join(here, 'members', name), 'w') as f:
        f.write('\n'.join(lines))
