#!/usr/bin/env python3
"""Ink agreement of paperlantern-render's PDF pages with mutool's.

Renders the first pages of every PDF in a folder with both programs at one
frame size (--zoom page), thresholds both at grey 128 into ink and paper and
counts a pixel as agreeing when the other picture has the same value within
one pixel of it (both ways). Prints one line per page and a summary; also
the plain grey agreement (pixels within 32 grey levels). Never run by tests.

Usage: ink_agreement.py RENDER_BINARY PDF_DIR [--pages N] [--size WxH] [--out FILE]
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib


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
        rows.append(bytes(line[0::ch]) if ch < 3 else bytes((line[i] * 299 + line[i + 1] * 587 + line[i + 2] * 114) // 1000 for i in range(0, stride, ch)))
    return w, h, rows


def read_pgm(path):
    d = open(path, "rb").read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", d)
    w, h = int(m.group(1)), int(m.group(2))
    body = d[m.end():]
    return w, h, [body[y * w:(y + 1) * w] for y in range(h)]


def ink_rows(rows, x0, y0, w, h):
    """Each row as an integer whose bit i is set where column x0 + i is ink."""
    table = bytes(ord("1") if v < 128 else ord("0") for v in range(256))
    return [int(rows[y][x0:x0 + w].translate(table)[::-1] or b"0", 2) for y in range(y0, y0 + h)]


def dilate(rows, mask):
    near = [(r | r << 1 | r >> 1) & mask for r in rows]
    out = []
    for y in range(len(rows)):
        v = near[y]
        if y > 0:
            v |= near[y - 1]
        if y + 1 < len(rows):
            v |= near[y + 1]
        out.append(v)
    return out


def agreement(a, b, w, h):
    mask = (1 << w) - 1
    da, db = dilate(a, mask), dilate(b, mask)
    pa = [~r & mask for r in a]
    pb = [~r & mask for r in b]
    dpa, dpb = dilate(pa, mask), dilate(pb, mask)
    bad = 0
    for y in range(h):
        # ink with no ink near in the other picture, paper with no paper near
        bad += bin((a[y] & ~db[y]) | (b[y] & ~da[y]) | (pa[y] & ~dpb[y]) | (pb[y] & ~dpa[y])).count("1")
    return 1 - bad / float(w * h)


def grey_agreement(ra, rb, ax, ay, bx, by, w, h):
    same = 0
    for y in range(h):
        la, lb = ra[ay + y][ax:ax + w], rb[by + y][bx:bx + w]
        same += sum(1 for p, q in zip(la, lb) if abs(p - q) <= 32)
    return same / float(w * h)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("pdf_dir")
    ap.add_argument("--pages", type=int, default=5)
    ap.add_argument("--size", default="1240x1754")
    ap.add_argument("--out")
    args = ap.parse_args()
    out = open(args.out, "w") if args.out else sys.stdout
    results = []
    tmp = tempfile.mkdtemp(prefix="ink-")
    for name in sorted(os.listdir(args.pdf_dir)):
        if not name.lower().endswith(".pdf"):
            continue
        path = os.path.join(args.pdf_dir, name)
        for page in range(1, args.pages + 1):
            d = os.path.join(tmp, "ours")
            subprocess.run(["rm", "-rf", d])
            r = subprocess.run([args.render, "--pages", str(page), "--size", args.size, "--zoom", "page", "--out", d, path],
                               capture_output=True, text=True, timeout=300)
            m = re.search(r"page (\d+)/(\d+): frame \d+x\d+ page (\d+),(\d+),(\d+),(\d+)", r.stdout)
            if not m:
                break
            total = int(m.group(2))
            # the page's rectangle inside the frame: left, top, width, height
            x0, y0, pw, ph = (int(m.group(i)) for i in range(3, 7))
            ours = os.path.join(d, "page-%03d.png" % page)
            theirs = os.path.join(tmp, "theirs.pgm")
            if subprocess.run(["mutool", "draw", "-q", "-c", "gray", "-w", str(pw), "-h", str(ph), "-o", theirs,
                               path, str(page)], capture_output=True).returncode != 0 or not os.path.exists(theirs):
                break
            try:
                ow, oh, orows = read_png_grey(ours)
            except (OSError, ValueError):
                break
            tw, th, trows = read_pgm(theirs)
            w, h = min(pw, tw), min(ph, th)
            if w <= 0 or h <= 0:
                break
            a = ink_rows(orows, x0, y0, w, h)
            b = ink_rows(trows, 0, 0, w, h)
            ink = agreement(a, b, w, h)
            grey = grey_agreement(orows, trows, x0, y0, 0, 0, w, h)
            results.append((name, page, ink, grey))
            print("%s\t%d\t%.3f%%\t%.3f%%" % (name, page, ink * 100, grey * 100), file=out, flush=True)
            os.remove(theirs)
            if page >= total:
                break
    if results:
        good = sum(1 for r in results if r[2] >= 0.998)
        inks = sorted(r[2] for r in results)
        print("pages\t%d\tat >= 99.8%%\t%d (%.1f%%)\tmedian\t%.3f%%" %
              (len(results), good, 100.0 * good / len(results), inks[len(inks) // 2] * 100), file=out)


if __name__ == "__main__":
    main()
