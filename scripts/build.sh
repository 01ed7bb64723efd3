#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Release folder build/ that the run command and the package
# share, without tests or benchmarks, with the hardening flags a Debian
# package gets. Arguments: the targets (default all).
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
# The distribution's hardening flags (fortify, stack protector, relro,
# bindnow), as a Debian package build gets them: the package is built here.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$root/build" -j"$jobs" "${targets[@]}"
