#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds KORVEL and its installer in build/ (build/bin/korvel, build/bin/install
# and the distribution directory build/dist/) and runs KORVEL; the arguments
# go to korvel (see README).
#   scripts/run.sh [--jobs N] [KORVEL OPTIONS]
#   --jobs N, KORVEL_JOBS=N  compile N files at a time (default: one a core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --jobs ]; then
  [ $# -ge 2 ] || { echo "run.sh: --jobs needs a number" >&2; exit 2; }
  export KORVEL_JOBS="$2"
  shift 2
fi
"$root/scripts/build.sh" korvel_dist
exec "$root/build/bin/korvel" "$@"
