#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program module keeps its shared state in one `State` struct whose
# ResetState() puts it back, with the original names as references into it;
# the test fixture resets every module. A variable declared beside the struct,
# a variable at namespace scope in a module's .cpp, or a module whose reset
# the fixture does not call (a commented-out call counts as none), would let
# one test's leftovers reach the next.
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

# In a module's .cpp, namespace scope holds constants, the module's Local
# struct and references into it; any other variable there escapes the reset.
sources=$(find "$root/src" -name '*.cpp' -not -path "$root/src/platform/*")
declaration='^[A-Za-z_][A-Za-z0-9_:<>, ]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])*\s*(=[^=].*|\{.*\})?;\s*(//.*)?$'
allowed='^[^:]+:[0-9]+:(constexpr|const|inline constexpr|using|typedef|return|enum|struct|class|union|Local local;|State state;|auto& [A-Za-z0-9_]+ = local\.)'
stray=$(grep -HnE "$declaration" $sources | grep -vE "$allowed" || true)
if [ -n "$stray" ]; then
  echo "module state outside the module's Local struct (make it a member and a reference):" >&2
  echo "$stray" | sed "s|$root/||" >&2
  status=1
fi

# Commented lines of the fixture call nothing.
resets=$(grep -vE '^\s*//' "$fixture")
for header in $(grep -lE '^\s*void\s+ResetState\(\);' $headers); do
  module=$(sed -nE 's/^namespace\s+([A-Za-z0-9_]+)\s*\{.*/\1/p' "$header" | head -1)
  if ! grep -qE "\b${module}::ResetState\(\);" <<<"$resets"; then
    echo "${header#$root/}: the test fixture does not call ${module}::ResetState()" >&2
    status=1
  fi
done
exit $status
