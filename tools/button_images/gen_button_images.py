#!/usr/bin/env python3
"""Writes shell/controls/button_image_data.cpp: the on-screen controls'
button images 600-655 as PNG files (RGB, 8 bits; 654 and 655 RGB with
alpha), drawn here from simple shapes.

    python3 tools/button_images/gen_button_images.py > shell/controls/button_image_data.cpp
    python3 tools/button_images/gen_button_images.py --png DIR   # the PNGs, to look at

Backgrounds of the images drawn with a key colour (zoom, fit page) are
magenta, which the controls leave out when they draw them.
"""
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BLUE = (40, 90, 200)
GREY = (150, 150, 150)
LIGHT = (215, 215, 215)
PURPLE = (130, 60, 170)
ORANGE = (230, 140, 30)
GREEN = (40, 150, 70)


class Image:
    def __init__(self, w, h, fill, alpha=False):
        self.w, self.h, self.alpha = w, h, alpha
        self.px = [[fill + ((255,) if alpha else ()) for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c + ((255,) if self.alpha and len(c) == 3 else ())

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def triangle(self, tip_x, mid_y, size, direction, c):
        """A filled triangle pointing left (-1), right (1), up (-2) or down (2)."""
        for i in range(size + 1):
            for j in range(-i, i + 1):
                if direction in (-1, 1):
                    self.put(tip_x - direction * i, mid_y + j, c)
                else:
                    self.put(mid_y + j, tip_x - (direction // 2) * i, c)

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r and (ring is None or d >= (r - ring) ** 2):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            for k in range(width):
                self.put(x + k, y, c)

    def copy(self):
        other = Image(self.w, self.h, BLACK, self.alpha)
        other.px = [row[:] for row in self.px]
        return other

    def png(self):
        kind, chans = (6, 4) if self.alpha else (2, 3)
        raw = b''.join(b'\0' + bytes(v for p in row for v in p[:chans]) for row in self.px)

        def chunk(tag, data):
            return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))
        head = struct.pack('>IIBBBBB', self.w, self.h, 8, kind, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(raw, 9)) +
                chunk(b'IEND', b''))


def page_button(glyph, ink, back):
    """19 x 17: a rounded button with a page glyph."""
    im = Image(19, 17, back)
    for x, y in ((0, 0), (18, 0), (0, 16), (18, 16)):
        im.put(x, y, BLACK)
    mid = 8
    if glyph == 'first':
        im.rect(5, mid - 5, 7, mid + 6, ink)
        im.triangle(8, mid, 5, -1, ink)
    elif glyph == 'previous':
        im.triangle(6, mid, 5, -1, ink)
    elif glyph == 'next':
        im.triangle(12, mid, 5, 1, ink)
    elif glyph == 'last':
        im.triangle(10, mid, 5, 1, ink)
        im.rect(12, mid - 5, 14, mid + 6, ink)
    elif glyph == 'close':
        for i in range(-4, 5):
            for k in (0, 1):
                im.put(9 + i + k, mid + i, ink)
                im.put(9 + i + k, mid - i, ink)
    elif glyph == 'minus':
        im.rect(4, mid - 1, 15, mid + 2, ink)
    elif glyph == 'plus':
        im.rect(4, mid - 1, 15, mid + 2, ink)
        im.rect(8, mid - 5, 11, mid + 6, ink)
    elif glyph == 'zoomarea':
        for x in range(3, 16, 2):
            im.put(x, 3, ink)
            im.put(x, 13, ink)
        for y in range(3, 14, 2):
            im.put(3, y, ink)
            im.put(15, y, ink)
        im.rect(7, 6, 12, 11, ink)
    elif glyph == 'search':
        im.disc(8, 7, 4, ink, ring=2)
        im.line(11, 10, 15, 14, ink, 2)
    return im


def round_button(glyph, ink, face):
    """21 x 21 on magenta: a round button with a magnifier or a fit-page mark."""
    im = Image(21, 21, MAGENTA)
    im.disc(10, 10, 10, BLACK)
    im.disc(10, 10, 9, face)
    if glyph in ('zoomout', 'zoomin'):
        im.disc(9, 9, 5, ink, ring=2)
        im.line(12, 12, 16, 16, ink, 2)
        im.rect(7, 8, 12, 10, ink)
        if glyph == 'zoomin':
            im.rect(8, 6, 10, 13, ink)
    else:  # fit: a page inside corner marks
        im.frame(7, 5, 14, 16, ink)
        for x, y, dx, dy in ((3, 3, 1, 1), (17, 3, -1, 1), (3, 17, 1, -1), (17, 17, -1, -1)):
            im.line(x, y, x + 3 * dx, y, ink)
            im.line(x, y, x, y + 3 * dy, ink)
    return im


def key_guide_card(w, h):
    """A dark card with a white edge on a fully transparent ground."""
    im = Image(w, h, (0, 0, 0), alpha=True)
    im.px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    im.rect(4, 4, w - 4, h - 4, (30, 30, 30))
    im.frame(4, 4, w - 4, h - 4, WHITE)
    return im


def key_guide_pan():
    """172 x 103: four arrows around a hand (the keypad pans)."""
    im = key_guide_card(172, 103)
    cx, cy = 86, 52
    im.triangle(cy - 42, cx, 9, -2, WHITE)
    im.triangle(cy + 42, cx, 9, 2, WHITE)
    im.triangle(cx - 60, cy, 9, -1, WHITE)
    im.triangle(cx + 60, cy, 9, 1, WHITE)
    # the hand: palm and four fingers
    im.rect(cx - 12, cy - 4, cx + 12, cy + 20, ORANGE)
    for i in range(4):
        im.rect(cx - 12 + i * 6, cy - 20 + (i % 2) * 3, cx - 8 + i * 6, cy - 3, ORANGE)
    im.rect(cx + 12, cy + 2, cx + 20, cy + 8, ORANGE)
    return im


def key_guide_keys():
    """173 x 133: up and down zoom, left and right turn pages, the centre key full screen."""
    im = key_guide_card(173, 133)
    cx, cy = 86, 66
    im.disc(cx, cy, 14, GREEN)
    im.frame(cx - 7, cy - 6, cx + 8, cy + 7, WHITE)  # full screen
    # up: magnifier with plus, down: magnifier with minus
    for top, plus in ((10, True), (96, False)):
        im.disc(cx - 2, top + 11, 9, WHITE, ring=3)
        im.line(cx + 4, top + 17, cx + 11, top + 24, WHITE, 3)
        im.rect(cx - 7, top + 10, cx + 3, top + 13, WHITE)
        if plus:
            im.rect(cx - 4, top + 6, cx, top + 17, WHITE)
    # left and right: page turns
    for x0, d in ((14, -1), (128, 1)):
        im.frame(x0, cy - 16, x0 + 24, cy + 17, WHITE)
        im.triangle(x0 + 12 + d * 6, cy, 6, d, BLUE)
    return im


def images():
    out = {600: Image(96, 26, BLACK)}
    out[601], out[602] = round_button('zoomout', WHITE, BLUE), round_button('zoomout', LIGHT, GREY)
    out[603], out[604] = round_button('zoomin', WHITE, BLUE), round_button('zoomin', LIGHT, GREY)
    for ids, glyph in (((605, 606), 'minus'), ((607, 608), 'plus')):
        out[ids[0]] = page_button(glyph, LIGHT, GREY)
        out[ids[1]] = page_button(glyph, WHITE, PURPLE)
    for ids, glyph in (((609, 610), 'first'), ((612, 613), 'last'), ((616, 617), 'previous'),
                       ((620, 621), 'next'), ((642, 643), 'close')):
        out[ids[0]] = page_button(glyph, LIGHT, GREY)
        out[ids[1]] = page_button(glyph, WHITE, BLUE)
    out[618], out[619] = page_button('zoomarea', LIGHT, GREY), page_button('zoomarea', WHITE, ORANGE)
    out[622], out[623] = round_button('fit', WHITE, GREEN), round_button('fit', LIGHT, GREY)
    out[624], out[625] = page_button('search', LIGHT, GREY), page_button('search', WHITE, GREEN)
    for i in (614, 615) + tuple(range(626, 636)):  # in the table, drawn by nothing
        out[i] = page_button('', LIGHT, GREY)
    for dst, src in zip(range(636, 642), (601, 602, 603, 604, 622, 623)):
        out[dst] = out[src].copy()
    for dst, src in zip(range(644, 652), (609, 610, 612, 613, 616, 617, 620, 621)):
        out[dst] = out[src].copy()
    out[652], out[653] = out[642].copy(), out[643].copy()
    out[654], out[655] = key_guide_pan(), key_guide_keys()
    return out


def main():
    table = images()
    if len(sys.argv) == 3 and sys.argv[1] == '--png':
        for i, im in table.items():
            with open('%s/%d.png' % (sys.argv[2], i), 'wb') as f:
                f.write(im.png())
        return
    w = sys.stdout.write
    w('// Generated by tools/button_images/gen_button_images.py; do not edit.\n')
    w('#include "shell/controls/button_image_data.h"\n\nnamespace {\n\n')
    for i, im in sorted(table.items()):
        data = im.png()
        w('constexpr uint8_t kImage%d[] = {' % i)
        for k, b in enumerate(data):
            w(('\n    ' if k % 16 == 0 else ' ') + '0x%02x,' % b)
        w('\n};\n')
    w('\nconstexpr ButtonImageData kImages[] = {\n')
    for i in sorted(table):
        w('    {%d, kImage%d, sizeof kImage%d},\n' % (i, i, i))
    w('};\n\n}  // namespace\n\n')
    w('const ButtonImageData* FindButtonImageData(int32_t id) {\n')
    w('  for (const ButtonImageData& d : kImages)\n    if (d.id == id) return &d;\n  return nullptr;\n}\n')


if __name__ == "__main__":
    main()
