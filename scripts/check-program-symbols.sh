#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program reaches the host only through the virtual PC: every symbol its
# objects need from outside themselves must belong to a namespace declared in
# a program-facing header, or to the C++ standard library and its run time.
# A forward declaration of a device routine, or a host call such as fopen,
# fails here even when it compiles and links.
#   check-program-symbols.sh HEADER_DIR ARCHIVE_OR_OBJECT...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 HEADER_DIR ARCHIVE_OR_OBJECT..." >&2; exit 2; }
header_dir="$1"
shift

# The namespaces the program may call: those its headers in HEADER_DIR open.
namespaces=$(sed -nE 's/^namespace\s+([A-Za-z0-9_]+)\s*\{.*/\1/p' "$header_dir"/*.h | sort -u | paste -sd'|')
[ -n "$namespaces" ] || { echo "no namespaces in $header_dir/*.h" >&2; exit 2; }

# What the C++ run time and the pure C++ headers (<cmath>, <cstring>) bring.
runtime='^(std::|operator (new|delete)|__cxa_|__cxxabiv1::|_Unwind_|__gxx_personality|_GLOBAL_OFFSET_TABLE_$|__dso_handle$|__libc_single_threaded$|__stack_chk_fail$|__(asan|ubsan|sanitizer|lsan|sancov)_|(typeinfo|vtable) for (std::|__cxxabiv1::))'
cmath='^(a?sinh?|a?cosh?|a?tanh?|atan2|sincos|exp2?|expm1|log(2|10|1p)?|pow|sqrt|cbrt|hypot|fmod|modf|frexp|ldexp|floor|ceil|trunc|l?l?round|l?l?rint|nearbyint|fabs|fmin|fmax|copysign|remainder)[fl]?$'
cstring='^(mem(chr|cmp|cpy|move|set)|str(len|nlen|cmp|ncmp|chr|rchr|str|spn|cspn)|l?l?abs)$'

names() {  # nm's symbol names, argument lists cut off
  sed -E 's/^\s*[A-Za-z]?\s+//; s/^[0-9a-f]+\s+[A-Za-z]\s+//; s/\(.*//' | sed -E 's/\s+$//' | sort -u
}
defined=$(nm -C --defined-only "$@" 2>/dev/null | grep -E '^[0-9a-f]+ ' | names)
needed=$(nm -C -u "$@" 2>/dev/null | grep -E '^\s+U ' | names)

bad=$(comm -23 <(echo "$needed") <(echo "$defined") |
  grep -vE "^($namespaces)::" | grep -vE "$runtime" | grep -vE "$cmath" | grep -vE "$cstring" || true)
if [ -n "$bad" ]; then
  echo "the program needs symbols that no program-facing header offers ($namespaces):" >&2
  echo "$bad" >&2
  exit 1
fi
