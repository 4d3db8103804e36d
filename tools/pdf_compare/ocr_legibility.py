#!/usr/bin/env python3
"""How much of a page's text OCR reads in paperlantern-render's frame,
against how much it reads in mutool's picture of the page at the same pixel
size.

Each page is drawn by both programs (ours at --size, fit page; mutool at the
page's rectangle inside our frame), both pictures are enlarged alike
(--scale, bilinear, through netpbm's pamscale: tesseract reads next to
nothing at a handset's 50-odd pixels per inch), tesseract reads both, and
the words it
recovers are counted against the page's own text (`mutool draw -F txt`):
a word counts as often as it occurs in both (words are runs of letters and
digits, two or more long, compared case-blind). A page is a text page when
its text holds at least --min-words words and tesseract recovers at least
--min-read of them from mutool's picture. Prints a line per page and the
median of ours / mutool's over the text pages.

Usage: ocr_legibility.py RENDER_BINARY PDF_OR_DIR... [--pages N] [--size WxH]
                         [--scale 4] [--jobs N] [--lang eng] [--keep DIR]
Never run by tests; mutool and tesseract are used as black boxes only.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

from frames import mutool_page, render_ours, write_pgm

WORD = re.compile(r"[^\W_]{2,}")


def words(text):
    return collections.Counter(w.casefold() for w in WORD.findall(text))


def recovered(read, truth):
    return sum(min(n, truth[w]) for w, n in read.items() if w in truth)


def tesseract(path, lang, scale):
    if scale != 1:
        big = path + ".big.pgm"
        with open(big, "wb") as f:
            subprocess.run(["pamscale", str(scale), "-filter=triangle", path], stdout=f, stderr=subprocess.DEVNULL)
        path = big
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    r = subprocess.run(["tesseract", path, "-", "-l", lang], capture_output=True, text=True, env=env)
    return r.stdout if r.returncode == 0 else ""


def page_text(pdf, page, tmp):
    out = os.path.join(tmp, "page.txt")
    subprocess.run(["mutool", "draw", "-q", "-F", "txt", "-o", out, pdf, str(page)], capture_output=True)
    try:
        with open(out, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def one_page(render, pdf, page, size, lang, scale, keep):
    """(pages in the file, words of the page, read in ours, read in mutool's) or None."""
    tmp = tempfile.mkdtemp(prefix="ocr-")
    try:
        ours = render_ours(render, pdf, page, size, os.path.join(tmp, "ours"))
        if not ours:
            return None
        pages, (px, py, pw, ph), rows = ours
        theirs = mutool_page(pdf, page, pw, ph, tmp)
        if not theirs:
            return None
        tw, th, trows = theirs
        w, h = min(pw, tw), min(ph, th)
        x0, y0 = max(px, 0), max(py, 0)
        w, h = min(w, len(rows[0]) - x0), min(h, len(rows) - y0)
        stem = os.path.join(keep or tmp, "%s-%03d" % (os.path.basename(pdf), page))
        write_pgm(stem + "-ours.pgm", rows, x0, y0, w, h)
        write_pgm(stem + "-mutool.pgm", trows, 0, 0, w, h)
        truth = words(page_text(pdf, page, tmp))
        return (pages, sum(truth.values()), recovered(words(tesseract(stem + "-ours.pgm", lang, scale)), truth),
                recovered(words(tesseract(stem + "-mutool.pgm", lang, scale)), truth))
    finally:
        subprocess.run(["rm", "-rf", tmp])


def pdfs_of(paths):
    for p in paths:
        if os.path.isdir(p):
            for name in sorted(os.listdir(p)):
                if name.lower().endswith(".pdf"):
                    yield os.path.join(p, name)
        else:
            yield p


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("pdf", nargs="+")
    ap.add_argument("--pages", type=int, default=0, help="at most this many pages a file (0: all)")
    ap.add_argument("--size", default="480x640")
    ap.add_argument("--scale", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--lang", default="eng")
    ap.add_argument("--min-words", type=int, default=20)
    ap.add_argument("--min-read", type=int, default=5)
    ap.add_argument("--keep", help="folder that keeps the pictures read")
    args = ap.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    ratios, sums = [], [0, 0]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for pdf in pdfs_of(args.pdf):
            name = os.path.basename(pdf)
            first = one_page(args.render, pdf, 1, args.size, args.lang, args.scale, args.keep)
            if not first:
                print("%s\t-\tnot drawn" % name, flush=True)
                continue
            count = first[0] if not args.pages else min(first[0], args.pages)
            futures = [pool.submit(one_page, args.render, pdf, p, args.size, args.lang, args.scale, args.keep)
                       for p in range(2, count + 1)]
            results = [first] + [f.result() for f in futures]
            for page, r in enumerate(results, 1):
                if not r:
                    print("%s\t%d\tnot drawn" % (name, page), flush=True)
                    continue
                _, n, ours, theirs = r
                text_page = n >= args.min_words and theirs >= args.min_read
                ratio = ours / theirs if theirs else 0.0
                if text_page:
                    ratios.append(ratio)
                    sums[0] += ours
                    sums[1] += theirs
                print("%s\t%d\twords %d\tours %d\tmutool %d\t%s" %
                      (name, page, n, ours, theirs, "%.2fx" % ratio if text_page else "not a text page"), flush=True)
    if ratios:
        print("text pages\t%d\tmedian\t%.2fx\twords read\t%d against %d (%.2fx)" %
              (len(ratios), statistics.median(ratios), sums[0], sums[1], sums[0] / max(1, sums[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
