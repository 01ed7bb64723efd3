#!/usr/bin/env bash
# Builds the Release folder build/ that the run command and the package
# share, without tests or benchmarks. Arguments: the targets (default all).
#   KORVEL_JOBS  compile jobs at a time (default: one a core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KORVEL_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: the number of jobs must be a whole number above 0, not \"$jobs\"" >&2
  exit 2
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$jobs" "${targets[@]}"
