#!/usr/bin/env python3
"""Office pages at a glance, beside LibreOffice's PDF export.

For every document given (files or folders of .doc, .docx, .ppt, .pptx,
.xls, .xlsx), renders the first pages with paperlantern-render and with
LibreOffice (headless PDF export, then `mutool draw`), shrinks both pages to
64 pixels wide with a box filter and prints the mean absolute difference over
RGB (0-255) per page, plus both page counts per file. Never run by tests: the
figures it prints are what the docs record.

Needs: libreoffice (libreoffice-nogui), mutool (mupdf-tools), pdfinfo
(poppler-utils) and ImageMagick's convert, all from Debian's packages.
LibreOffice's PDFs are kept in a cache folder by the file's digest, so a
second run only renders our side.

Usage: office_glance.py RENDER_BINARY PATH... [--pages N] [--jobs N]
                        [--cache DIR] [--keep DIR] [--tsv FILE]
--keep DIR writes both shrunk pages side by side (and both pages at 480
pixels wide) into DIR for looking at them.

Pages the comparison cannot judge (the reference shows nothing of the file,
or the page is SmartArt or a chart, which the viewer leaves out) are listed
in EXCLUDED with the reason; they are printed but left out of the summary's
figures.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

OFFICE = (".doc", ".docx", ".ppt", ".pptx", ".xls", ".xlsx")
GLANCE_WIDTH = 64
OUR_FRAME = "1240x1754"
RENDER_TIMEOUT = 600
# (file, page or 0 for every page) -> why the page is left out of the figures.
EXCLUDED = {
    ("poi__slideshow__57272_corrupted_usereditatom.ppt", 0):
        "a damaged edit chain: the reference draws every slide blank, the viewer reads the slides",
    ("poi__slideshow__ArtisticEffectSample.pptx", 2):
        "the layout's picture is a TIFF, which the viewer recognises and refuses",
    ("poi__integration__stress022.pptx", 2): "SmartArt, which the viewer leaves out",
    ("poi__integration__stress022.pptx", 3): "SmartArt, which the viewer leaves out",
    ("poi__slideshow__SmartArt.pptx", 1): "SmartArt, which the viewer leaves out",
    ("poi__slideshow__smartart-rotated-text.pptx", 1): "SmartArt, which the viewer leaves out",
    ("poi__slideshow__bar-chart.pptx", 1): "a chart, which the viewer leaves out on slides",
    ("poi__slideshow__pie-chart.pptx", 1): "a chart, which the viewer leaves out on slides",
    ("poi__slideshow__radar-chart.pptx", 1): "a chart, which the viewer leaves out on slides",
    ("pypptx__test_files__cht-series.pptx", 0): "charts, which the viewer leaves out on slides",
}

PAGE_LINE = re.compile(r"page (\d+)/(\d+): frame (\d+)x(\d+) page (-?\d+),(-?\d+),(\d+),(\d+) -> (\S+)")


def run(cmd, timeout=RENDER_TIMEOUT, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, **kw)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:24]


def reference_pdf(path, cache):
    """LibreOffice's PDF of the file, from the cache or made now."""
    ext = os.path.splitext(path)[1].lower()
    pdf = os.path.join(cache, digest(path) + ext + ".pdf")
    if os.path.exists(pdf):
        return pdf
    with tempfile.TemporaryDirectory() as tmp:
        # A profile of its own, so several conversions can run at once.
        profile = "file://" + os.path.join(tmp, "profile")
        src = os.path.join(tmp, "in" + ext)
        shutil.copyfile(path, src)
        try:
            run(["libreoffice", "-env:UserInstallation=" + profile, "--headless",
                 "--convert-to", "pdf", "--outdir", tmp, src])
        except subprocess.TimeoutExpired:
            return None
        out = os.path.join(tmp, "in.pdf")
        if not os.path.exists(out):
            return None
        shutil.move(out, pdf)
    return pdf


def pdf_pages(pdf):
    m = re.search(rb"Pages:\s+(\d+)", run(["pdfinfo", pdf]).stdout)
    return int(m.group(1)) if m else 0


def read_ppm(data):
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, data[m.end():m.end() + w * h * 3]


def shrink(png, crop=None, height=None):
    """The picture (or a part of it) box-filtered to GLANCE_WIDTH pixels wide;
    height forces the shrunk height, so two pages of a slightly different
    aspect still compare pixel by pixel."""
    cmd = ["convert", png, "-background", "white", "-alpha", "remove"]
    if crop:
        x, y, w, h = crop
        cmd += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    size = "%dx%d!" % (GLANCE_WIDTH, height) if height else "%dx" % GLANCE_WIDTH
    cmd += ["-filter", "Box", "-resize", size, "-depth", "8", "ppm:-"]
    return read_ppm(run(cmd).stdout)


def excluded(name, page):
    return EXCLUDED.get((name, page)) or EXCLUDED.get((name, 0))


def mean_abs_difference(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / max(len(a), 1)


def compare_file(render, path, pages, cache, keep):
    name = os.path.basename(path)
    result = {"file": name, "pages": [], "ours": 0, "theirs": 0, "status": ""}
    pdf = reference_pdf(path, cache)
    if pdf:
        result["theirs"] = pdf_pages(pdf)
    with tempfile.TemporaryDirectory() as tmp:
        try:
            out = run([render, "--pages", "1-%d" % pages, "--size", OUR_FRAME, "--zoom", "page",
                       "--out", tmp, path]).stdout.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            result["status"] = "timeout"
            return result
        frames = {}
        for line in out.splitlines():
            m = PAGE_LINE.match(line)
            if m:
                n, total = int(m.group(1)), int(m.group(2))
                result["ours"] = total
                x, y, w, h = (int(m.group(i)) for i in range(5, 9))
                # The page inside the frame, cut to the frame.
                x0, y0 = max(x, 0), max(y, 0)
                x1, y1 = min(x + w, int(m.group(3))), min(y + h, int(m.group(4)))
                frames[n] = (m.group(9), (x0, y0, x1 - x0, y1 - y0))
            elif line.startswith("status:"):
                result["status"] = line
        # Flowing documents count their pages as layout goes on: the first
        # pages' lines may give a provisional total.
        try:
            whole = run([render, "--pages", "all", "--size", OUR_FRAME, "--zoom", "page", "--out", "none",
                         path]).stdout.decode("utf-8", "replace")
            totals = [int(m.group(2)) for m in map(PAGE_LINE.match, whole.splitlines()) if m]
            if totals:
                result["ours"] = totals[-1]
        except subprocess.TimeoutExpired:
            pass
        if not pdf:
            return result
        for n in range(1, min(pages, result["theirs"]) + 1):
            if n not in frames:
                continue
            ref_png = os.path.join(tmp, "ref-%d.png" % n)
            run(["mutool", "draw", "-q", "-r", "96", "-o", ref_png, pdf, str(n)])
            if not os.path.exists(ref_png):
                continue
            rw, rh, theirs = shrink(ref_png)
            png, crop = frames[n]
            _, _, ours = shrink(png, crop, rh)
            mad = mean_abs_difference(ours, theirs)
            result["pages"].append((n, mad))
            if keep:
                stem = os.path.join(keep, "%s-p%d" % (name, n))
                run(["convert", png, "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage",
                     "-resize", "480x", stem + "-ours.png"])
                run(["convert", ref_png, "-resize", "480x", stem + "-theirs.png"])
                run(["convert", stem + "-ours.png", stem + "-theirs.png", "-background", "grey60", "-splice",
                     "8x0", "+append", stem + "-side.png"])
    return result


def documents(paths):
    for p in paths:
        if os.path.isdir(p):
            for f in sorted(os.listdir(p)):
                if f.lower().endswith(OFFICE):
                    yield os.path.join(p, f)
        elif p.lower().endswith(OFFICE):
            yield p


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("render")
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--pages", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--cache", default=os.path.expanduser("~/.cache/paperlantern-compare"))
    ap.add_argument("--keep")
    ap.add_argument("--tsv")
    args = ap.parse_args()
    os.makedirs(args.cache, exist_ok=True)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    render = os.path.abspath(args.render)
    files = list(documents(args.paths))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda f: compare_file(render, f, args.pages, args.cache, args.keep), files))
    rows = ["file\tpage\tmad\tours\ttheirs\tstatus"]
    mads, off_count, left_out = [], [], []
    for r in results:
        if r["theirs"] and r["ours"] and abs(r["ours"] - r["theirs"]) > 0.1 * r["theirs"]:
            off_count.append("%s (%d against %d)" % (r["file"], r["ours"], r["theirs"]))
        if not r["pages"]:
            rows.append("%s\t-\t-\t%d\t%d\t%s" % (r["file"], r["ours"], r["theirs"], r["status"]))
        for n, mad in r["pages"]:
            why = excluded(r["file"], n)
            if why:
                left_out.append("%s page %d (%.2f): %s" % (r["file"], n, mad, why))
            else:
                mads.append((mad, r["file"], n))
            rows.append("%s\t%d\t%.2f\t%d\t%d\t%s" % (r["file"], n, mad, r["ours"], r["theirs"], r["status"]))
    text = "\n".join(rows) + "\n"
    if args.tsv:
        open(args.tsv, "w").write(text)
    sys.stdout.write(text)
    if mads:
        values = sorted(m for m, _, _ in mads)
        print("pages %d  median %.2f  max %.2f  over 12: %d  over 3: %d" % (
            len(values), statistics.median(values), values[-1],
            sum(v > 12 for v in values), sum(v > 3 for v in values)))
        for mad, f, n in sorted(mads, reverse=True)[:10]:
            print("  worst: %.2f %s page %d" % (mad, f, n))
    print("left out: %d" % len(left_out))
    for line in left_out:
        print("  " + line)
    print("page counts off by more than 10 %%: %d" % len(off_count))
    for line in off_count:
        print("  " + line)


if __name__ == "__main__":
    main()
