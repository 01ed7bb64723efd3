#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds KORVEL and runs it; arguments go to korvel (see README).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null
cmake --build "$root/build" --target korvel -j"$(nproc)"
exec "$root/build/bin/korvel" "$@"
