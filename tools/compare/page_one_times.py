#!/usr/bin/env python3
"""Time of page 1 of Word documents, one renderer beside another.

For every .doc and .docx given (files or folders), runs
`RENDER --pages 1 --out none FILE` with the new renderer and with the old
one in turn (new, old, new, old ...), so that a machine whose speed drifts
moves both alike, and prints per file the median wall time of each and their
ratio new/old, then the geometric mean of the ratios. Files that either
renderer fails to open are timed all the same (a refusal is a time too) and
marked with both status lines.

Usage: page_one_times.py NEW_RENDER OLD_RENDER PATH... [--runs N] [--tsv FILE]

Never run by tests: the figures it prints are what a report quotes.
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import time

WORD_EXTENSIONS = (".doc", ".docx")
# A page 1 that takes longer than this is a fault of its own, not a time.
RUN_TIMEOUT_SECONDS = 120


def word_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for root, _, names in os.walk(path):
                for name in sorted(names):
                    if name.lower().endswith(WORD_EXTENSIONS):
                        yield os.path.join(root, name)
        elif path.lower().endswith(WORD_EXTENSIONS):
            yield path


def one_run(render, path):
    """Wall seconds of one page-1 render and the status line it printed."""
    start = time.perf_counter()
    try:
        done = subprocess.run([render, "--pages", "1", "--out", "none", path],
                              capture_output=True, text=True,
                              timeout=RUN_TIMEOUT_SECONDS)
        out = done.stdout
    except subprocess.TimeoutExpired:
        out = "status: timeout"
    seconds = time.perf_counter() - start
    status = next((l for l in out.splitlines() if l.startswith("status:")),
                  "status: none printed")
    return seconds, status


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("new_render")
    ap.add_argument("old_render")
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--tsv")
    args = ap.parse_args()

    rows, ratios = [], []
    for path in sorted(set(word_files(args.paths))):
        one_run(args.new_render, path)  # warm the file cache for both
        new_times, old_times = [], []
        for _ in range(args.runs):
            t, new_status = one_run(args.new_render, path)
            new_times.append(t)
            t, old_status = one_run(args.old_render, path)
            old_times.append(t)
        new_s, old_s = statistics.median(new_times), statistics.median(old_times)
        ratio = new_s / old_s if old_s > 0 else float("nan")
        ratios.append(ratio)
        rows.append((os.path.basename(path), new_s, old_s, ratio,
                     new_status, old_status))
        print("%s\t%.3f\t%.3f\t%.2f\t%s\t%s" % rows[-1], flush=True)

    good = [r for r in ratios if r > 0 and not math.isnan(r)]
    if good:
        mean = math.exp(sum(math.log(r) for r in good) / len(good))
        print("files %d  geometric mean new/old %.2f  min %.2f  max %.2f"
              % (len(good), mean, min(good), max(good)))
    if args.tsv:
        with open(args.tsv, "w") as f:
            f.write("file\tnew_s\told_s\tratio\tnew_status\told_status\n")
            for r in rows:
                f.write("%s\t%.4f\t%.4f\t%.3f\t%s\t%s\n" % r)
    return 0


if __name__ == "__main__":
    sys.exit(main())
