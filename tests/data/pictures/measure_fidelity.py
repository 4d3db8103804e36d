#!/usr/bin/env python3
# Measures the engine's decodes of the corpus pictures against an independent
# decoder (PIL; WBMP read here by hand) and writes fidelity.tsv: for each
# comparable picture the measured per-channel mean absolute difference after
# 5-6-5 quantisation, and the independent decode's 8 x 8 grid of cell means
# (quantised the same way), which the graphics tests compare the engine's
# decode with. A measuring tool only: the tests never run it.
#
#   PL_PICTURE_DUMP_DIR=DIR graphics_tests --gtest_filter=ImageCorpus.Every*
#   measure_fidelity.py CORPUS_IMG_DIR DIR > fidelity.tsv
import os
import sys

from PIL import Image

GRID = 8
DAMAGED = {"pillow__b__badrle.bmp"}  # damaged data: decoders differ by design


def wbmp(path):
    data = open(path, "rb").read()
    pos = 2

    def number():
        nonlocal pos
        v = 0
        while True:
            b = data[pos]
            pos += 1
            v = (v << 7) | (b & 0x7F)
            if not b & 0x80:
                return v

    w = number()
    h = number()
    im = Image.new("RGB", (w, h))
    stride = (w + 7) // 8
    for y in range(h):
        for x in range(w):
            bit = data[pos + y * stride + x // 8] >> (7 - x % 8) & 1
            im.putpixel((x, y), (255, 255, 255) if bit else (0, 0, 0))
    return im


def reference(path):
    if path.endswith(".wbmp"):
        return wbmp(path)
    im = Image.open(path)
    im.seek(0)
    im = im.convert("RGBA")
    white = Image.new("RGBA", im.size, (255, 255, 255, 255))
    white.alpha_composite(im)
    return white.convert("RGB")


def quantised(p):
    return ((p[0] >> 3) << 3, (p[1] >> 2) << 2, (p[2] >> 3) << 3)


def main(corpus, dumps):
    print("# picture\twidth\theight\tmad_r\tmad_g\tmad_b\tgrid (8 x 8 cells, r g b each, rows top down)")
    for name in sorted(os.listdir(corpus)):
        ours = os.path.join(dumps, "front-end-" + name + ".png")
        if name in DAMAGED or not os.path.exists(ours):
            continue
        try:
            ref = reference(os.path.join(corpus, name))
        except Exception:
            continue  # no independent decoder for it (metafiles)
        got = Image.open(ours).convert("RGB")
        if got.size != ref.size:
            continue
        w, h = ref.size
        pr, pg = ref.load(), got.load()
        total = [0, 0, 0]
        cells = [[0, 0, 0, 0] for _ in range(GRID * GRID)]
        for y in range(h):
            for x in range(w):
                r, o = quantised(pr[x, y]), quantised(pg[x, y])
                for c in range(3):
                    total[c] += abs(r[c] - o[c])
                cell = cells[(y * GRID // h) * GRID + x * GRID // w]
                for c in range(3):
                    cell[c] += r[c]
                cell[3] += 1
        mad = ["%.2f" % (t / (w * h)) for t in total]
        grid = []
        for cell in cells:
            n = max(cell[3], 1)
            grid += [str(round(cell[c] / n)) for c in range(3)]
        print("\t".join([name, str(w), str(h)] + mad + [" ".join(grid)]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
