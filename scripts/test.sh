#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command. Builds and runs every test (warnings are errors here),
# runs each test program whole and shuffled, then all of it again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds, unpacks and
# checks the Debian package and runs every fuzz target. Its build folders
# are build-test/ and build-asan/; the package is built in the run
# command's build/.
#   --quick   build-test/ and ctest only: the loop while developing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
source "$root/scripts/pool.sh"
source "$root/scripts/libfuzzer.sh"

# Sanitizer reports as stack traces, leaks included; nothing else reads these.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# Each stage's wall time, said as it ends and listed again at the end.
stage_times=()
timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  stage_times+=("$(printf '%-24s %4d s' "$name" $((SECONDS - start)))")
  echo "stage: ${stage_times[-1]}"
}
show_times() {
  printf 'stage times:\n'
  printf '  %s\n' "${stage_times[@]}"
}

# Test programs all of whose tests start the program under test in a child
# process (korvel headless, the installer in a terminal): none of their state
# lives in the test process, so a shuffle finds nothing there, and ctest has
# already run each of their tests once.
unshuffled=(scenario_tests install_tests)

# ctest gives every test a process of its own, where state one test leaves
# behind can never reach another: run each test program once whole and
# then shuffled with fixed seeds, so that a forgotten reset fails here. A
# leftover can also make a test wait forever: each run has ctest's limit.
# The runs go side by side, the largest programs first.
whole_and_shuffled() {
  local build="$1" program name seed programs
  for name in "${unshuffled[@]}"; do
    [ -x "$build/tests/$name" ] || { echo "test.sh: $name (listed as not shuffled) was not built" >&2; exit 1; }
  done
  pool_init "$jobs" "$build/shuffle-logs"
  mapfile -t programs < <(ls -S "$build"/tests/*_tests)
  for program in "${programs[@]}"; do
    name="$(basename "$program")"
    [[ " ${unshuffled[*]} " == *" $name "* ]] && continue
    pool_start "$name.whole" timeout --kill-after=10 300 "$program" --gtest_brief=1
    for seed in 1 2 3; do
      pool_start "$name.seed$seed" timeout --kill-after=10 300 "$program" --gtest_brief=1 \
        --gtest_shuffle --gtest_random_seed="$seed"
    done
  done
  pool_finish
  echo "$(basename "$build"): every test program but ${unshuffled[*]} passed whole and shuffled with seeds 1, 2 and 3"
}

build_and_ctest() {
  local build="$1"
  shift
  cmake -S "$root" -B "$build" -DKORVEL_WERROR=ON "$@" >/dev/null
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"
}

timed "dependencies" "$root/scripts/deps.sh" --tests
timed "release: build, ctest" build_and_ctest "$root/build-test" -DCMAKE_BUILD_TYPE=Release
if [ "$quick" = 1 ]; then
  show_times
  echo "quick: build-test/ built and every test passed under ctest (the full command checks more)"
  exit 0
fi
timed "release: shuffled" whole_and_shuffled "$root/build-test"

# Line tables are all a sanitizer's report needs of the debug information,
# and they compile a seventh faster than full -g. Where clang has libFuzzer
# the sanitizer build is clang's with the fuzz targets as libFuzzer programs,
# so that the fuzz stage needs no build of its own; the Release build above
# is gcc's.
sanitizer_build=(-DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1)
if have_libfuzzer; then
  # At -O1, as sanitizers are usually run, so that the fuzzers are not held
  # back by unoptimised code.
  CC=clang CXX=clang++ timed "sanitizers: build, ctest" build_and_ctest "$root/build-asan" "${sanitizer_build[@]}" \
    -DKORVEL_FUZZ=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
else
  timed "sanitizers: build, ctest" build_and_ctest "$root/build-asan" "${sanitizer_build[@]}"
fi
timed "sanitizers: shuffled" whole_and_shuffled "$root/build-asan"

# The Debian package, unpacked and run, and lintian's verdict on it.
timed "package" "$root/scripts/package.sh"

# The readers against hostile files: every fuzz target for a bounded time.
timed "fuzz" "$root/scripts/fuzz.sh"

show_times
