# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test command and fuzz.sh: have_libfuzzer is true where clang
# links a libFuzzer program (and KORVEL_FUZZ_DRIVER=1 does not ask for the
# seeded mutation driver instead).
have_libfuzzer() {
  [ "${KORVEL_FUZZ_DRIVER:-0}" != 1 ] && command -v clang++ >/dev/null 2>&1 &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1
}
