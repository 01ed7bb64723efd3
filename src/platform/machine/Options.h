// SPDX-License-Identifier: GPL-3.0-or-later
// Options: the machine's command line, read into a Config before boot.
// Internal to the platform.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/Machine.h"

namespace Options {

struct Parsed {
    Machine::Config config;
    bool help = false;
    bool version = false;
    bool list_devices = false;
    std::string error;  // what is wrong, naming the option; empty when fine
};

// Reads the arguments after the program name.
Parsed Parse(const std::vector<std::string>& args);

// What --help prints: the synopsis, every option in a line, the keys in
// brief, the exit codes and two examples.
const char* Help();

// "YYYY-MM-DDTHH:MM:SS" as seconds since the epoch, the fields read as UTC
// (the sim clock keeps local time fields). False when malformed or invalid.
bool ParseStart(const std::string& text, long long& epoch_s);

}  // namespace Options
