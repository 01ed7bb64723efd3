// SPDX-License-Identifier: GPL-3.0-or-later
// Plot: a measurement log as one picture: S/N above, peak frequency below,
// both against UTC, with hour marks and the date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logplot/LogCsv.h"

namespace Plot {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices of the 16-colour palette
};

// `title` heads the picture (the log's file name).
Picture Draw(const LogCsv::Log& log, const std::string& title);

}  // namespace Plot
