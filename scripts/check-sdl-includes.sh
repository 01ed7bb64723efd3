#!/usr/bin/env bash
# Only the SDL backend may include SDL headers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bad=$(grep -rlE '#\s*include\s*[<"]SDL' "$root/src" "$root/tests" "$root/bench" 2>/dev/null | grep -v '/src/platform/backend/sdl/' || true)
if [ -n "$bad" ]; then
  echo "SDL headers included outside src/platform/backend/sdl:" >&2
  echo "$bad" >&2
  exit 1
fi
