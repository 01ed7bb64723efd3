// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program as a child process, as a user would start it: an
// argument vector (no shell), a working directory, no standard input unless given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvel_test {

struct ProcessResult {
    int exit_code = -1;  // the child's exit status; -1 when it did not exit normally
    int signal = 0;      // the signal that ended it, 0 when none
    bool timed_out = false;
    std::string out;      // standard output
    std::string err;      // standard error
    long max_rss_kb = 0;  // the child's peak resident memory
};

// Runs `program` with `args` in `dir`; a child still running after
// `timeout_s` seconds is killed (timed_out set). Standard input is
// `stdin_fd` when given, else empty.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& dir, int timeout_s = 120, int stdin_fd = -1);

}  // namespace korvel_test
