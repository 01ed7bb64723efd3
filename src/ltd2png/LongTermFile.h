// SPDX-License-Identifier: GPL-3.0-or-later
// ltd2png: reads lngtrm01.ltd back: the header records as the top panel,
// then every strip record after it, each decoded from the image at its start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ltd2png {

// A colour-index picture, one byte a pixel, row after row.
struct LtdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct LongTermFile {
    LtdPicture header;               // screen rows 0-79; empty when the header is not whole
    std::vector<LtdPicture> strips;  // the body's groups and the tails, in file order
};

// True when the file is a whole header and whole strip records. False, with
// the reason, when it cannot be read, is cut short or holds a record whose
// image is not a full-width strip of the record's kind; `file` then holds
// what came before the fault.
bool ReadLongTermFile(const std::string& path, LongTermFile& file, std::string& reason);

// The header and all strips one under the other: the observation as stored.
LtdPicture Stacked(const LongTermFile& file);

}  // namespace ltd2png
