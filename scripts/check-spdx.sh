#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file (C++, CMake, scripts) names the project's licence in its
# first lines: "SPDX-License-Identifier: GPL-3.0-or-later".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files)
else
  files=$(find . -path ./.git -prune -o -type f -print | sed 's|^\./||' | grep -v '^build')
fi
missing=0
while IFS= read -r f; do
  [ -f "$f" ] || continue
  case "$f" in
    *.cpp | *.h | *CMakeLists.txt | *.cmake | *.sh) ;;
    *) head -c 2 "$f" | grep -q '^#!' || continue ;;  # scripts without an extension
  esac
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "no SPDX-License-Identifier line in the first lines of $f" >&2
    missing=1
  fi
done <<<"$files"
exit "$missing"
