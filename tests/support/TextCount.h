// SPDX-License-Identifier: GPL-3.0-or-later
// How often a text occurs in another, for messages that must come once.
#pragma once

#include <cstddef>
#include <string>

namespace korvel_test {

inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace korvel_test
