#!/usr/bin/env bash
# dump_corpus.sh DUMP CORPUS: runs the dump tool over every .docx, .xlsx and
# .pptx of the corpus; each run must end with its "open:" line and exit 0
# (opened) or 1 (not a package), never otherwise.
set -uo pipefail
dump=$1 corpus=$2
total=0 opened=0 failed=0 bad=0
for f in "$corpus"/docx/* "$corpus"/xlsx/* "$corpus"/pptx/*; do
  out=$("$dump" "$f" 2>&1)
  rc=$?
  total=$((total + 1))
  last=$(printf '%s\n' "$out" | tail -n 1)
  if [ $rc -eq 0 ] && [ "$last" = "open: 1" ]; then
    opened=$((opened + 1))
  elif [ $rc -eq 1 ] && [ "$last" = "open: 0" ]; then
    failed=$((failed + 1))
  else
    bad=$((bad + 1))
    echo "BAD ($rc): $f"
    printf '%s\n' "$out" | tail -n 5
  fi
done
[ $bad -eq 0 ] && echo "packages: $total, opened: $opened, failed cleanly: $failed"
