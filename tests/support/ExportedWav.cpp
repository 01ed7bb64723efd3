// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportedWav.h"

namespace korvel_test {

// Builds the file in a string, taking both length fields from `claimed` and the sample count from
// `samples`, so the two may disagree; a claim of 8192 gives a RIFF size of 8228.
std::string ExportedWav(std::uint32_t samples, std::uint32_t claimed) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string b = "RIFF" + le(claimed + 36, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8192, 4) +
                    le(8192, 4) + le(1, 2) + le(8, 2) + "data" + le(claimed, 4);
    for (std::uint32_t i = 0; i < samples; ++i) b += static_cast<char>(i % 8 < 4 ? 168 : 88);
    return b;
}

}  // namespace korvel_test
