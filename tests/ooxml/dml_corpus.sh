#!/usr/bin/env bash
# dml_corpus.sh DUMP CORPUS TABLE: the DrawingML totals line of the dump tool
# for every package of the corpus must match the recorded table (file name,
# then the "dml:" line: themes and resolved scheme slots, shape parts,
# shapes, pictures, tables with the cells whose style part gives a fill,
# table styles, presets without a shape type, path points).
set -uo pipefail
dump=$1 corpus=$2 table=$3
bad=0 checked=0
while IFS=$'\t' read -r file want; do
  [ -z "$file" ] && continue
  path=$(ls "$corpus"/*/"$file" 2>/dev/null | head -n 1)
  if [ -z "$path" ]; then echo "MISSING: $file"; bad=$((bad + 1)); continue; fi
  got=$("$dump" "$path" 2>&1 | grep '^dml:' || true)
  checked=$((checked + 1))
  if [ "$got" != "$want" ]; then
    echo "DIFF: $file"; echo "  want: $want"; echo "  got:  $got"; bad=$((bad + 1))
  fi
done < "$table"
[ $bad -eq 0 ] && echo "dml corpus: $checked files match"
