#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two layers meet only at the program-facing headers of the virtual PC,
# src/platform/include/platform/: a program module includes no other header
# of src/platform, however it spells the path (quoted, in angle brackets,
# relative to itself); the platform includes no program header. The entry
# files, where the two are put together (src/main.cpp, and
# src/install/main.cpp for the installer), are the only ones that may
# include both. The host tools src/logplot (the measurement log's picture)
# and src/ltd2png (the long-term store's) are no program modules: they use
# the platform's font, PNG writer and log header and no program header.
# The program's objects are checked for what they call by
# check-program-symbols.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
platform="$root/src/platform"
facing="$platform/include"
status=0

# FILE... -> "file:line:resolved path" for every include found in the
# project's include folders (the file's own folder first for quoted ones).
resolved_includes() {
  local file line spelling name dir candidate
  grep -HnE '^\s*#\s*include\s*["<][^">]+[">]' "$@" 2>/dev/null |
    while IFS=: read -r file line spelling; do
      name=$(sed -E 's/^\s*#\s*include\s*["<]([^">]+)[">].*/\1/' <<<"$spelling")
      dirs=("$root/src" "$facing")
      [[ "$spelling" == *'"'* ]] && dirs=("$(dirname "$file")" "${dirs[@]}")
      for dir in "${dirs[@]}"; do
        candidate=$(realpath -m "$dir/$name")
        if [ -f "$candidate" ]; then
          echo "$file:$line:$candidate"
          break
        fi
      done
    done
}

program_files=$(find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path "$platform/*" -not -path "$root/src/main.cpp" \
  -not -path "$root/src/install/main.cpp" -not -path "$root/src/logplot/*" -not -path "$root/src/ltd2png/*")
if [ -n "$program_files" ]; then
  bad=$(resolved_includes $program_files | awk -F: -v p="$platform/" -v f="$facing/" \
    'index($3, p) == 1 && index($3, f) != 1')
  if [ -n "$bad" ]; then
    echo "program modules include headers internal to the platform:" >&2
    echo "$bad" | sed "s|$root/||g" >&2
    status=1
  fi
fi

# The program's modules use only the pure C++ headers of the host: nothing
# that reaches files, clocks, threads or signals (those calls are the
# virtual PC's), and no C or system header (a name with ".h" or a folder).
if [ -n "$program_files" ]; then
  host_headers='cstdio|fstream|iostream|istream|ostream|filesystem|chrono|thread|mutex|shared_mutex|condition_variable|future|atomic|semaphore|stop_token|latch|barrier|csignal|ctime|clocale|locale|random'
  bad=$(grep -HnE '^\s*#\s*include\s*<[^>]+>' $program_files |
    grep -E "<(($host_headers)|[^>]*[./][^>]*)>" || true)
  if [ -n "$bad" ]; then
    echo "program modules include host headers (the virtual PC's to use):" >&2
    echo "$bad" | sed "s|$root/||g" >&2
    status=1
  fi
fi

platform_files=$(find "$platform" -type f \( -name '*.cpp' -o -name '*.h' \))
bad=$(resolved_includes $platform_files | awk -F: -v s="$root/src/" -v p="$platform/" \
  'index($3, s) == 1 && index($3, p) != 1')
if [ -n "$bad" ]; then
  echo "the platform includes headers outside it:" >&2
  echo "$bad" | sed "s|$root/||g" >&2
  status=1
fi
exit $status
