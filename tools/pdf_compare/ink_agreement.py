#!/usr/bin/env python3
"""Ink agreement of paperlantern-render's PDF pages with mutool's.

Renders the first pages of every PDF in a folder with both programs at one
frame size (--zoom page), thresholds both at grey 128 into ink and paper and
counts a pixel as agreeing when the other picture has the same value within
one pixel of it (both ways). Prints one line per page and a summary; also
the plain grey agreement (pixels within 32 grey levels). Never run by tests.

Both pictures are taken to grey the same way: where mutool's own grey output
differs from its RGB output taken to grey with our weights (it takes CMYK to
grey its own way), the RGB one is compared; the line says which ("grey" or
"rgb"). Pages whose difference comes from what the viewer does not draw are
listed in EXCLUDED with the reason and left out of the summary's figure.

Usage: ink_agreement.py RENDER_BINARY PDF_DIR [--pages N] [--size WxH] [--out FILE]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

from frames import read_png_grey, read_pnm_grey


# (file, page or 0 for every page) -> why the page is left out of the figure.
EXCLUDED = {
    ("tika__test-documents__testPDF_jpeg2000.pdf", 0): "a JPEG 2000 picture, which the viewer does not decode",
    ("pdf20ex__pdf20-utf8-test.pdf", 0):
        "a picture whose deflate data has no valid header: the viewer leaves it out, the reference paints it black",
    ("pypdfsamples__007-imagemagick-images__imagemagick-CCITTFaxDecode.pdf", 0):
        "a 3.84-point page: fit-page stops at the viewer's largest zoom (200 %)",
    ("pypdfsamples__007-imagemagick-images__imagemagick-lzw.pdf", 0):
        "a 3.84-point page: fit-page stops at the viewer's largest zoom (200 %)",
    ("pdfminer__samples__jo.pdf", 0):
        "an Adobe-Japan1 font without program or ToUnicode map: no CID-to-Unicode data among the dependencies",
}

# Share of pixels where mutool's grey and RGB-to-grey outputs may differ by
# more than 32 levels before the RGB one is compared instead.
GREY_DIFFERS = 0.001


def excluded(name, page):
    return EXCLUDED.get((name, page)) or EXCLUDED.get((name, 0))


def mutool_grey(path, page, pw, ph, tmp):
    """mutool's picture in grey: its own grey output, or its RGB output taken
    to grey where the two differ. Returns (w, h, rows, kind) or None."""
    pictures = {}
    for kind, colours, ext in (("grey", "gray", "pgm"), ("rgb", "rgb", "ppm")):
        out = os.path.join(tmp, "theirs." + ext)
        if subprocess.run(["mutool", "draw", "-q", "-c", colours, "-w", str(pw), "-h", str(ph), "-o", out,
                           path, str(page)], capture_output=True).returncode != 0 or not os.path.exists(out):
            return None
        pictures[kind] = read_pnm_grey(out)
        os.remove(out)
    (gw, gh, grows), (rw, rh, rrows) = pictures["grey"], pictures["rgb"]
    if (gw, gh) == (rw, rh) and gw * gh > 0:
        differ = 1 - grey_agreement(grows, rrows, 0, 0, 0, 0, gw, gh)
        if differ > GREY_DIFFERS:
            return rw, rh, rrows, "rgb"
    return gw, gh, grows, "grey"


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
                if page == 1:
                    said = (r.stdout + r.stderr).strip().splitlines()
                    print("%s\t-\tnot drawn: %s" % (name, said[-1] if said else "exit %d" % r.returncode),
                          file=out, flush=True)
                break
            total = int(m.group(2))
            # the page's rectangle inside the frame: left, top, width, height
            x0, y0, pw, ph = (int(m.group(i)) for i in range(3, 7))
            ours = os.path.join(d, "page-%03d.png" % page)
            theirs = mutool_grey(path, page, pw, ph, tmp)
            if theirs is None:
                break
            try:
                ow, oh, orows = read_png_grey(ours)
            except (OSError, ValueError):
                break
            tw, th, trows, kind = theirs
            w, h = min(pw, tw), min(ph, th)
            if w <= 0 or h <= 0:
                break
            a = ink_rows(orows, x0, y0, w, h)
            b = ink_rows(trows, 0, 0, w, h)
            ink = agreement(a, b, w, h)
            grey = grey_agreement(orows, trows, x0, y0, 0, 0, w, h)
            why = excluded(name, page)
            results.append((name, page, ink, grey, why))
            print("%s\t%d\t%.3f%%\t%.3f%%\t%s%s" % (name, page, ink * 100, grey * 100, kind,
                                                  "\tleft out: " + why if why else ""), file=out, flush=True)
            if page >= total:
                break
    if results:
        counted = [r for r in results if not r[4]]
        good = sum(1 for r in counted if r[2] >= 0.998)
        inks = sorted(r[2] for r in counted) or [0]
        print("pages\t%d\tleft out\t%d\tcounted\t%d\tat >= 99.8%%\t%d (%.1f%%)\tmedian\t%.3f%%" %
              (len(results), len(results) - len(counted), len(counted), good,
               100.0 * good / max(1, len(counted)), inks[len(inks) // 2] * 100), file=out)


if __name__ == "__main__":
    main()
