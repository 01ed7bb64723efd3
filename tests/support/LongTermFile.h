// SPDX-License-Identifier: GPL-3.0-or-later
// Reads lngtrm01.ltd back: the header records as the top panel, then every
// strip record after it, each decoded from the image at its start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel_test {

// A colour-index picture, one byte a pixel, row after row.
struct LtdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct LongTermFile {
    LtdPicture header;               // screen rows 0-79
    std::vector<LtdPicture> strips;  // the body's groups and the tail, in file order
};

// False, with the reason, when the file is missing, cut short or holds a
// record whose image is not a full-width strip of the record's kind.
bool ReadLongTermFile(const std::string& path, LongTermFile& file, std::string& reason);

// The header and all strips one under the other: the observation as stored.
LtdPicture Stacked(const LongTermFile& file);

}  // namespace korvel_test
