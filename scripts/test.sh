#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test (warnings are errors here), then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Its
# build folders are its own, apart from the run command's build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/deps.sh" --tests

# ctest gives every test a process of its own, where state one test leaves
# behind can never reach another: run each test program once whole and
# then shuffled with fixed seeds, so that a forgotten reset fails here. A
# leftover can also make a test wait forever: each run has ctest's limit.
whole_and_shuffled() {
  local program seed
  for program in "$1"/tests/*_tests; do
    echo "$(basename "$program"): whole, then shuffled with seeds 1, 2 and 3"
    timeout --kill-after=10 300 "$program" --gtest_brief=1
    for seed in 1 2 3; do
      timeout --kill-after=10 300 "$program" --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$seed"
    done
  done
}

cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WERROR=ON >/dev/null
cmake --build "$root/build-test" -j"$jobs"
ctest --test-dir "$root/build-test" --output-on-failure --no-tests=error -j"$jobs"
whole_and_shuffled "$root/build-test"

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_WERROR=ON \
  -DKORVEL_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 whole_and_shuffled "$root/build-asan"

# The Debian package, unpacked and run, and lintian's verdict on it.
"$root/scripts/package.sh"

# The readers against hostile files: every fuzz target for a bounded time.
"$root/scripts/fuzz.sh"
