#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two layers meet only at the program-facing headers of the virtual PC:
# a program module includes platform headers from src/platform itself, never
# from its device folders (machine/, graph/, sound/, backend/); the platform
# includes no program header. The entry files, where the two are put
# together (src/main.cpp, and src/install/main.cpp for the installer), are
# the only ones that may include both.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0

includes() {  # FILE... -> "file:line:header" for every quoted include
  grep -HnoE '^\s*#\s*include\s*"[^"]+"' "$@" 2>/dev/null | sed -E 's/:\s*#\s*include\s*"([^"]+)"$/:\1/' || true
}

program_files=$(find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path "$root/src/platform/*" -not -path "$root/src/main.cpp" \
  -not -path "$root/src/install/main.cpp")
if [ -n "$program_files" ]; then
  bad=$(includes $program_files | awk -F: '$3 ~ /^platform\// && $3 !~ /^platform\/[A-Za-z0-9_]+\.h$/')
  if [ -n "$bad" ]; then
    echo "program modules include headers internal to the platform:" >&2
    echo "$bad" | sed "s|$root/||" >&2
    status=1
  fi
fi

platform_files=$(find "$root/src/platform" -type f \( -name '*.cpp' -o -name '*.h' \))
bad=$(includes $platform_files | awk -F: '$3 !~ /^platform\//')
if [ -n "$bad" ]; then
  echo "the platform includes headers outside it:" >&2
  echo "$bad" | sed "s|$root/||" >&2
  status=1
fi
exit $status
