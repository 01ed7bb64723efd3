#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target (fuzz/NAME_fuzz.cpp, seeds in fuzz/corpus/NAME/)
# for a bounded time under AddressSanitizer and UndefinedBehaviorSanitizer:
# with clang as libFuzzer programs, otherwise with the seeded mutation
# driver. A crash, a sanitizer report, a leak or a hang fails it; what the
# fuzzer finds is kept in the build folder, never in the source tree.
#   KORVEL_FUZZ_SECONDS  time per target (default 20)
#   KORVEL_FUZZ_BUILD    build folder (default build-fuzz)
#   KORVEL_FUZZ_DRIVER=1 the mutation driver even where clang is installed
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${KORVEL_FUZZ_SECONDS:-20}"
build="${KORVEL_FUZZ_BUILD:-$root/build-fuzz}"
jobs="$(nproc)"

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets" >&2; exit 1; }

libfuzzer=OFF
if [ "${KORVEL_FUZZ_DRIVER:-0}" != 1 ] && command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
   clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
  libfuzzer=ON
  export CC=clang CXX=clang++
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_SANITIZE=ON -DKORVEL_FUZZ="$libfuzzer" \
  -DKORVEL_WERROR=ON -DKORVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ "$libfuzzer" = ON ]; then
    echo "fuzz: $target with libFuzzer for ${seconds} s"
    # New inputs go to the work corpus; the seeds are read only.
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/fuzz/corpus/$name"
  else
    echo "fuzz: $target with the mutation driver for ${seconds} s (no clang with libFuzzer here)"
    timeout --kill-after=10 $((seconds + 60)) \
      "$build/fuzz/$target" -runs=-1 -seed=1 -max_total_time="$seconds" "$root/fuzz/corpus/$name"
  fi
done
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each with no finding"
