#!/usr/bin/env bash
# Checks the layering of the libraries:
# - only runtime/port/ and platform/ include operating-system headers;
# - no library includes a header of a layer above its own, nor declares a
#   type that only a higher layer defines.
# Folders rank by their first path component.
# Usage: check_layers.sh [SOURCE_DIR]; prints each offence, exits 1 on any.
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}" || exit 2

# Layers, lowest first; folders on one line share a layer.
LAYERS=(
  "runtime"
  "fonts"
  "graphics"
  "pagemodel"
  "ooxml"
  "workbook"
  "shapes charts autoshapes"
  "richtext worddoc docx sheet slides pdf"
  "engine"
  "platform"
  "shell"
)
declare -A RANK
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do RANK[$folder]=$i; done
done

OS_HEADERS='unistd\.h|pthread\.h|sched\.h|fcntl\.h|dirent\.h|dlfcn\.h|semaphore\.h|signal\.h|poll\.h|pwd\.h|grp\.h|termios\.h|spawn\.h|syslog\.h|sys/[a-z_/]+\.h|linux/[a-z_/]+\.h|SDL2?/[A-Za-z_]+\.h|SDL\.h|windows\.h'

# Types by the lowest layer whose headers define them.
declare -A TYPERANK
for folder in "${!RANK[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r name; do
    [ -z "$name" ] && continue
    r=${RANK[$folder]}
    if [ -z "${TYPERANK[$name]+x}" ] || [ "${TYPERANK[$name]}" -gt "$r" ]; then TYPERANK[$name]=$r; fi
  done < <(find "$folder" -name '*.h' -exec grep -hoE '^(struct|class) [A-Z][A-Za-z0-9_]*( final)? *(:|\{)' {} + 2>/dev/null |
           awk '{print $2}' | sort -u)
done

status=0
sources() { find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) 2>/dev/null | sort; }

for folder in "${!RANK[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    case "$file" in runtime/port/* | platform/*) ;; *)
      if grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($OS_HEADERS)>" "$file"; then
        echo "  ^ operating-system header outside runtime/port/ and platform/"
        status=1
      fi
    esac
    own=${RANK[$folder]}
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%/*}
      [ -n "${RANK[$target]+x}" ] || continue
      if [ "${RANK[$target]}" -gt "$own" ]; then
        echo "$file: includes a higher layer: $line"
        status=1
      fi
      # The handset platform layer stands beside the engine: neither uses the other.
      if [[ ( "$file" == platform/* && "$line" == *'"engine/'* ) ||
            ( "$file" == engine/* && "$line" == *'"platform/'* ) ]]; then
        echo "$file: platform and engine include each other: $line"
        status=1
      fi
      # pdf/core stands beneath pdf/render.
      if [[ "$file" == pdf/core/* && "$line" == *'"pdf/render/'* ]]; then
        echo "$file: pdf/core includes pdf/render: $line"
        status=1
      fi
    done < <(grep -hE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file")
    # A forward declaration of a type that only a higher layer defines.
    while IFS= read -r line; do
      name=$(echo "$line" | awk '{print $2}' | tr -d ';')
      if [ -n "${TYPERANK[$name]+x}" ] && [ "${TYPERANK[$name]}" -gt "$own" ]; then
        echo "$file: names a type of a higher layer: $line"
        status=1
      fi
    done < <(grep -hE '^(struct|class) [A-Z][A-Za-z0-9_]*;' "$file")
  done < <(sources "$folder")
done

[ $status -eq 0 ] && echo "layering holds"
exit $status
