// SPDX-License-Identifier: GPL-3.0-or-later
// Programs: host programs that stand in for DOS programs the program starts
// (the audio-level program C:\PROAUDIO\PAS.EXE). Internal to the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Programs {

// From now on Dos::Exec of `dos_path` (compared case-insensitively, "/" read
// as "\", a path from the root taken on the current drive) runs `host_argv`
// instead; the DOS arguments are not passed on. Installing a path again
// replaces its entry.
void Install(std::string dos_path, std::vector<std::string> host_argv);
// Forgets every installed program.
void Clear();
// The host argument vector installed for a DOS path, if any.
std::optional<std::vector<std::string>> Find(std::string_view dos_path);

}  // namespace Programs
