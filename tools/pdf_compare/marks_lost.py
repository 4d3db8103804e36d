#!/usr/bin/env python3
"""Small marks that paperlantern-render loses where mutool places them.

For every page asked, mutool's structured text (`mutool draw -F stext`) gives
each character's box in points; the boxes are mapped into our frame (the
renderer prints the page's rectangle inside it) and a character of the asked
kinds (full stops, commas and colons unless --chars says otherwise) counts
as lost when no pixel of ours darker than --dark lies within --near pixels
of its box. The same test on mutool's own picture of the page at the same
pixel size says whether mutool leaves a mark there; characters it leaves
none for are not counted.

Usage: marks_lost.py RENDER_BINARY PDF... [--pages A-B] [--size WxH] [--chars .,:]
                     [--dark 230] [--near 1] [--list]
Never run by tests; mutool is used as a black box only.
"""
import argparse
import os
import sys
import tempfile
import xml.etree.ElementTree as ET
import subprocess

from frames import mutool_page, render_ours


def stext_chars(pdf, page, tmp):
    """(page width, page height, [(char, x0, y0, x1, y1)]) in points, or None."""
    out = os.path.join(tmp, "page.stext")
    r = subprocess.run(["mutool", "draw", "-q", "-F", "stext", "-o", out, pdf, str(page)], capture_output=True)
    if r.returncode != 0 or not os.path.exists(out):
        return None
    root = ET.parse(out).getroot()
    os.remove(out)
    p = root.find("page")
    if p is None:
        return None
    chars = []
    for c in p.iter("char"):
        q = [float(v) for v in c.get("quad", "").split()]
        if len(q) != 8:
            continue
        xs, ys = q[0::2], q[1::2]
        chars.append((c.get("c", ""), min(xs), min(ys), max(xs), max(ys)))
    return float(p.get("width")), float(p.get("height")), chars


def has_mark(rows, box, dark, near, clip):
    """Whether a pixel darker than dark lies within near pixels of the box
    (x0, y0, x1, y1 in frame pixels, right and bottom exclusive), inside the
    clip rectangle (x, y, w, h)."""
    cx, cy, cw, ch = clip
    x0 = max(cx, int(box[0]) - near)
    y0 = max(cy, int(box[1]) - near)
    x1 = min(cx + cw, int(-(-box[2] // 1)) + near)
    y1 = min(cy + ch, int(-(-box[3] // 1)) + near)
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            if row[x] < dark:
                return True
    return False


def page_range(text):
    a, _, b = text.partition("-")
    return int(a), int(b or a)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("pdf", nargs="+")
    ap.add_argument("--pages", default="1-10")
    ap.add_argument("--size", default="480x640")
    ap.add_argument("--chars", default=".,:")
    ap.add_argument("--dark", type=int, default=230)
    ap.add_argument("--near", type=int, default=1)
    ap.add_argument("--list", action="store_true", help="print each lost mark")
    args = ap.parse_args()
    first, last = page_range(args.pages)
    tmp = tempfile.mkdtemp(prefix="marks-")
    total = lost = theirs_lost = 0
    for pdf in args.pdf:
        name = os.path.basename(pdf)
        for page in range(first, last + 1):
            ours = render_ours(args.render, pdf, page, args.size, os.path.join(tmp, "ours"))
            if not ours:
                print("%s\t%d\tnot drawn" % (name, page))
                break
            pages, (px, py, pw, ph), rows = ours
            text = stext_chars(pdf, page, tmp)
            theirs = mutool_page(pdf, page, pw, ph, tmp)
            if not text or not theirs:
                print("%s\t%d\tmutool failed" % (name, page))
                break
            width, height, chars = text
            tw, th, trows = theirs
            sx, sy = pw / width, ph / height
            n = gone = gone_theirs = 0
            for c, x0, y0, x1, y1 in chars:
                if c not in args.chars:
                    continue
                if not has_mark(trows, (x0 * sx, y0 * sy, x1 * sx, y1 * sy), args.dark, args.near, (0, 0, tw, th)):
                    gone_theirs += 1
                    continue
                n += 1
                box = (px + x0 * sx, py + y0 * sy, px + x1 * sx, py + y1 * sy)
                if not has_mark(rows, box, args.dark, args.near, (px, py, pw, ph)):
                    gone += 1
                    if args.list:
                        print("  lost %r at %.1f,%.1f (page pixels)" % (c, x0 * sx, y0 * sy))
            print("%s\t%d\tmarks %d\tlost %d\tnone in mutool's %d" % (name, page, n, gone, gone_theirs), flush=True)
            total, lost, theirs_lost = total + n, lost + gone, theirs_lost + gone_theirs
            if page >= pages:
                break
    print("marks\t%d\tlost\t%d (%.2f%%)\tnone in mutool's\t%d" % (total, lost, 100.0 * lost / max(1, total),
                                                                    theirs_lost))
    subprocess.run(["rm", "-rf", tmp])
    return 0


if __name__ == "__main__":
    sys.exit(main())
