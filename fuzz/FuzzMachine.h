// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: one input written as a file into a
// directory of its own and read by the program on a fresh headless machine
// (sim clock, no sound), with the program state at its start values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace korvel_fuzz {

// Writes the input as `file_name` in the current directory (drive C:),
// boots the machine, runs `body` as the program and shuts the machine down.
// A run-time error ending the program aborts, so the fuzzer reports it
// with the input. With `graphics` the run screen's mode is on first.
void RunOnFreshMachine(std::string_view file_name, const std::uint8_t* data, std::size_t size, bool graphics,
                       const std::function<void()>& body);

}  // namespace korvel_fuzz
