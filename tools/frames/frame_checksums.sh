#!/usr/bin/env bash
# Prints one line per frame for the first pages of every corpus file:
#   FILE  PAGE  SHA256-OF-PIXELS  (and a last line per file with its status)
# so that two builds can be compared frame for frame:
#   tools/frames/frame_checksums.sh build/release/bin/paperlantern-render > before.txt
#   ... change, rebuild ...
#   tools/frames/frame_checksums.sh build/release/bin/paperlantern-render > after.txt
#   diff before.txt after.txt
# Environment: PAGES (default 1-3), SIZE (default 480x640), CORPUS (default
# ../shared/corpus), JOBS (default nproc), EXTRA (more renderer options).
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
render=${1:-$here/build/release/bin/paperlantern-render}
render=$(cd "$(dirname "$render")" && pwd)/$(basename "$render")
corpus=${CORPUS:-$here/../shared/corpus}
pages=${PAGES:-1-3}
size=${SIZE:-480x640}
jobs=${JOBS:-$(nproc)}
[ -x "$render" ] || { echo "no renderer at $render" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

one() { # corpus-relative path
  local rel=$1 out
  out="$scratch/$(echo "$rel" | tr '/' '_')"
  mkdir -p "$out"
  local status
  # PNG bytes carry no time stamp, so the file's digest is the frame's.
  status=$(timeout 300 "$render" --pages "$pages" --size "$size" ${EXTRA:-} --out "$out" "$corpus/$rel" 2>/dev/null | grep '^status:' || echo "status: timeout or crash")
  for f in "$out"/*.png; do
    [ -e "$f" ] || continue
    printf '%s\t%s\t%s\n' "$rel" "$(basename "$f" .png)" "$(sha256sum < "$f" | cut -c1-16)"
  done
  printf '%s\t%s\t%s\n' "$rel" "end" "$status"
  rm -rf "$out"
}
export -f one
export render corpus pages size scratch

(cd "$corpus" && find . -mindepth 2 -type f ! -path './LICENSES/*' ! -name '*.md' ! -name '*.tsv' | sed 's|^\./||' | sort) |
  xargs -P "$jobs" -I{} bash -c 'one "$1"' _ {} | sort
