#!/usr/bin/env bash
# Folder imports run one way: app → screens (shell, search, finale, puzzle) → content and the shared
# game base → engine. Prints every include that runs the other way and fails if there is one.
set -euo pipefail
root="${1:?usage: imports_one_way.sh SOURCE_DIR}"
cd "$root"

status=0
# forbid FOLDER PATTERN: no file under FOLDER includes a header matching PATTERN.
forbid() {
  local folder=$1 pattern=$2 found
  found=$(grep -rnE "^#include \"($pattern)/" "$folder" --include='*.h' --include='*.cpp' || true)
  if [ -n "$found" ]; then
    echo "$folder must not include $pattern/:"
    echo "$found"
    status=1
  fi
}

forbid engine 'app|shell|search|finale|puzzle|content|game'
forbid src/content 'app|shell|search|finale|puzzle'
forbid src/game 'app|shell|search|finale|puzzle'
for screens in src/shell src/search src/finale src/puzzle; do forbid "$screens" app; done
exit $status
