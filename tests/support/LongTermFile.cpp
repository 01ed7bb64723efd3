// SPDX-License-Identifier: GPL-3.0-or-later
#include "LongTermFile.h"

#include <fstream>
#include <iterator>

namespace korvel_test {
namespace {

// Checks the file's size, then walks its fixed-size records: three of 25 rows and a short one of 5
// make the 80-row header, and each further record is one 25-row strip. Decode unpacks and checks
// one image, Append joins pictures downwards, and Stacked uses it again to build the whole
// observation.
constexpr int kWidth = 640;
constexpr std::size_t kStripRecord = 16000, kShortRecord = 3200;

// The image at the start of a record: width - 1 and height - 1 as 16-bit
// little-endian numbers, then rows of two pixels a byte, left one high.
bool Decode(const std::uint8_t* record, std::size_t record_bytes, int rows, LtdPicture& picture) {
    // Bytes 7F 02 give 127 + 512 + 1 = 640.
    const int width = (record[0] | record[1] << 8) + 1, height = (record[2] | record[3] << 8) + 1;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    // A full strip needs 4 + 320 * 25 = 8004 bytes of its 16000; whatever follows the image in a
    // record is ignored.
    if (width != kWidth || height != rows || 4 + row_bytes * height > record_bytes) return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t packed = record[4 + y * row_bytes + x / 2];
            picture.pixels[static_cast<std::size_t>(y) * width + x] = (x % 2 == 0) ? packed >> 4 : packed & 0x0F;
        }
    return true;
}

// Works from an empty picture too, taking its width from `from`. Widths must match, which Decode
// ensures by accepting only kWidth.
void Append(LtdPicture& to, const LtdPicture& from) {
    to.width = from.width;
    to.height += from.height;
    to.pixels.insert(to.pixels.end(), from.pixels.begin(), from.pixels.end());
}

}  // namespace

bool ReadLongTermFile(const std::string& path, LongTermFile& file, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open " + path;
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t header_bytes = 3 * kStripRecord + kShortRecord;
    // The header takes 51200 bytes; a file of exactly that size is accepted and has no strips.
    if (bytes.size() < header_bytes || (bytes.size() - header_bytes) % kStripRecord != 0) {
        reason = "size " + std::to_string(bytes.size()) + " is not a header and whole strip records";
        return false;
    }
    file = {};
    std::size_t at = 0;
    for (int kind = 0; kind <= 3; ++kind) {
        const std::size_t size = kind == 3 ? kShortRecord : kStripRecord;
        LtdPicture part;
        if (!Decode(bytes.data() + at, size, kind == 3 ? 5 : 25, part)) {
            reason = "header record " + std::to_string(kind) + " holds no full-width strip";
            return false;
        }
        Append(file.header, part);
        at += size;
    }
    for (; at < bytes.size(); at += kStripRecord) {
        LtdPicture strip;
        if (!Decode(bytes.data() + at, kStripRecord, 25, strip)) {
            reason = "record at byte " + std::to_string(at) + " holds no full-width strip";
            return false;
        }
        file.strips.push_back(std::move(strip));
    }
    return true;
}

LtdPicture Stacked(const LongTermFile& file) {
    LtdPicture all = file.header;
    for (const LtdPicture& strip : file.strips) Append(all, strip);
    return all;
}

}  // namespace korvel_test
