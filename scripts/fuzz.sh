#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target (fuzz/NAME_fuzz.cpp, seeds in fuzz/corpus/NAME/)
# for a bounded time under AddressSanitizer and UndefinedBehaviorSanitizer,
# side by side, one a core: with clang as libFuzzer programs, otherwise with
# the seeded mutation driver. Either way the test command's sanitizer build
# (build-asan/) already links them as such when it is there; on its own this
# script builds them (build-fuzz/ for libFuzzer). A crash, a
# sanitizer report, a leak or a hang fails it; what the fuzzer finds is kept
# in the build folder, never in the source tree.
#   KORVEL_FUZZ_SECONDS  time per target (default 20)
#   KORVEL_FUZZ_BUILD    build folder (default build-asan when it fits, else build-fuzz with
#                        libFuzzer, else build-asan)
#   KORVEL_FUZZ_DRIVER=1 the mutation driver even where clang is installed
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${KORVEL_FUZZ_SECONDS:-20}"
jobs="$(nproc)"
source "$root/scripts/pool.sh"
source "$root/scripts/libfuzzer.sh"

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets" >&2; exit 1; }

libfuzzer=OFF
have_libfuzzer && libfuzzer=ON

if [ "$libfuzzer" = ON ]; then
  # The test command's sanitizer build is a libFuzzer build where clang has
  # libFuzzer: its targets are used as they are.
  build="${KORVEL_FUZZ_BUILD:-$root/build-asan}"
  if ! grep -qs '^KORVEL_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
    build="${KORVEL_FUZZ_BUILD:-$root/build-fuzz}"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_SANITIZE=ON \
      -DKORVEL_FUZZ=ON -DKORVEL_WERROR=ON -DKORVEL_BENCH=OFF >/dev/null
  fi
else
  # The driver's targets are ordinary programs of the sanitizer build: a
  # folder the test command has configured is used as it is, a new one is
  # configured as the test command does.
  build="${KORVEL_FUZZ_BUILD:-$root/build-asan}"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_WERROR=ON \
      -DKORVEL_BENCH=OFF >/dev/null
  fi
  grep -q '^KORVEL_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" ||
    { echo "fuzz: $build is not a sanitizer build (KORVEL_SANITIZE=ON)" >&2; exit 1; }
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pool_init "$jobs" "$build/fuzz-logs"
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ "$libfuzzer" = ON ]; then
    echo "fuzz: $target with libFuzzer for ${seconds} s"
    # New inputs go to the work corpus; the seeds are read only.
    pool_start "$target" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/fuzz/corpus/$name"
  else
    echo "fuzz: $target with the mutation driver for ${seconds} s (no clang with libFuzzer here)"
    pool_start "$target" timeout --kill-after=10 $((seconds + 60)) \
      "$build/fuzz/$target" -runs=-1 -seed=1 -max_total_time="$seconds" "$root/fuzz/corpus/$name"
  fi
done
pool_finish
# How much each target ran: libFuzzer's count of inputs, the driver's last line.
for target in "${targets[@]}"; do
  echo "fuzz: $target: $(grep -E 'stat::number_of_executed_units|mutated inputs run' "$build/fuzz-logs/$target.log")"
done
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each with no finding"
