"""Pictures shared by the comparison scripts: PNG and PNM frames read as rows
of grey bytes, PGM written back, and the two renderers run on one page.

Both pictures are taken to grey the same way, by the weights 0.299, 0.587
and 0.114.
"""
import os
import re
import struct
import subprocess
import zlib


def grey_of(r, g, b):
    return (r * 299 + g * 587 + b * 114) // 1000


def read_png_grey(path):
    d = open(path, "rb").read()
    if d[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, []
    while pos < len(d):
        n, = struct.unpack(">I", d[pos:pos + 4])
        t, c = d[pos + 4:pos + 8], d[pos + 8:pos + 8 + n]
        pos += 12 + n
        if t == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", c)
        elif t == b"IDAT":
            idat.append(c)
    if depth != 8 or interlace:
        raise ValueError("unsupported PNG")
    ch = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = w * ch
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(ch, stride):
                line[i] = (line[i] + line[i - ch]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - ch] if i >= ch else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - ch] if i >= ch else 0
                b = prev[i]
                c = prev[i - ch] if i >= ch else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line[0::ch]) if ch < 3 else bytes(grey_of(line[i], line[i + 1], line[i + 2]) for i in range(0, stride, ch)))
    return w, h, rows


def read_pnm_grey(path):
    """A P5 (grey) or P6 (RGB, taken to grey as our PNGs are) picture."""
    d = open(path, "rb").read()
    m = re.match(rb"P([56])\s+(\d+)\s+(\d+)\s+(\d+)\s", d)
    w, h = int(m.group(2)), int(m.group(3))
    body = d[m.end():]
    if m.group(1) == b"5":
        return w, h, [body[y * w:(y + 1) * w] for y in range(h)]
    rows = []
    for y in range(h):
        line = body[y * w * 3:(y + 1) * w * 3]
        rows.append(bytes(grey_of(line[i], line[i + 1], line[i + 2]) for i in range(0, len(line), 3)))
    return w, h, rows


def write_pgm(path, rows, x0=0, y0=0, w=None, h=None):
    """The rectangle (x0, y0, w, h) of grey rows as a binary PGM."""
    w = w if w is not None else len(rows[0]) - x0
    h = h if h is not None else len(rows) - y0
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        for y in range(y0, y0 + h):
            f.write(bytes(rows[y][x0:x0 + w]))


FRAME_LINE = re.compile(r"page (\d+)/(\d+): frame (\d+)x(\d+) page (-?\d+),(-?\d+),(\d+),(\d+)")


def render_ours(render, pdf, page, size, out_dir, extra=()):
    """paperlantern-render's frame of one page: (total pages, (x, y, w, h) of
    the page inside the frame, grey rows of the frame), or None when the page
    is not drawn."""
    subprocess.run(["rm", "-rf", out_dir])
    r = subprocess.run([render, "--pages", str(page), "--size", size, *extra, "--out", out_dir, pdf],
                       capture_output=True, text=True, timeout=300)
    m = FRAME_LINE.search(r.stdout)
    if not m:
        return None
    png = os.path.join(out_dir, "page-%03d.png" % page)
    try:
        _, _, rows = read_png_grey(png)
    except (OSError, ValueError):
        return None
    return int(m.group(2)), tuple(int(m.group(i)) for i in range(5, 9)), rows


def mutool_page(pdf, page, w, h, tmp, colours="gray"):
    """mutool's picture of the page at w x h pixels: (w, h, grey rows) or None."""
    out = os.path.join(tmp, "mutool-page." + ("pgm" if colours == "gray" else "ppm"))
    r = subprocess.run(["mutool", "draw", "-q", "-c", colours, "-w", str(w), "-h", str(h), "-o", out, pdf, str(page)],
                       capture_output=True)
    if r.returncode != 0 or not os.path.exists(out):
        return None
    picture = read_pnm_grey(out)
    os.remove(out)
    return picture
