#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program module keeps its shared state in one `State` struct whose
# ResetState() puts it back, with the original names as references into it;
# the test fixture resets every module. A variable declared beside the struct,
# or a module whose reset the fixture does not call, would let one test's
# leftovers reach the next.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fixture="$root/tests/support/ProgramState.cpp"
status=0

headers=$(find "$root/src" -name '*.h' -not -path "$root/src/platform/*")
loose=$(grep -HnE '^\s*inline\s' $headers | grep -vE 'inline\s+(constexpr|auto&|State\s+state\b)' || true)
if [ -n "$loose" ]; then
  echo "shared state outside a module's State struct (make it a member and a reference):" >&2
  echo "$loose" | sed "s|$root/||" >&2
  status=1
fi

for header in $(grep -lE '^\s*void\s+ResetState\(\);' $headers); do
  module=$(sed -nE 's/^namespace\s+([A-Za-z0-9_]+)\s*\{.*/\1/p' "$header" | head -1)
  if ! grep -qE "\b${module}::ResetState\(\);" "$fixture"; then
    echo "${header#$root/}: the test fixture does not call ${module}::ResetState()" >&2
    status=1
  fi
done
exit $status
