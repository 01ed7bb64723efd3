#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Only the SDL backend may include SDL headers (and its own tests, tests/platform/Sdl*_test.cpp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bad=$(grep -rlE '#\s*include\s*[<"]SDL' "$root/src" "$root/tests" "$root/bench" 2>/dev/null | grep -v -e '/src/platform/backend/sdl/' -e '/tests/platform/Sdl[A-Za-z]*_test\.cpp$' || true)
if [ -n "$bad" ]; then
  echo "SDL headers included outside src/platform/backend/sdl:" >&2
  echo "$bad" >&2
  exit 1
fi
