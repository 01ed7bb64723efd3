// SPDX-License-Identifier: GPL-3.0-or-later
// ltd2png: every record is checked before it is used, so that a damaged or
// cut store is said as such and what came before it is still shown.
#include "ltd2png/LongTermFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ltd2png {
namespace {

constexpr int kWidth = 640;
// Bytes a record takes in the file, more than its image fills: 4 + 320 * 25 = 8004 of 16000, and 4
// + 320 * 5 = 1604 of 3200. Decode ignores the rest.
constexpr std::size_t kStripRecord = 16000, kShortRecord = 3200;

// The image at the start of a record: width - 1 and height - 1 as 16-bit
// little-endian numbers, then rows of two pixels a byte, left one high.
bool Decode(const std::uint8_t* record, std::size_t record_bytes, int rows, LtdPicture& picture) {
    // Bytes 7F 02 are 639, so the width is 640. These four bytes are read unchecked: the caller
    // must pass a whole record.
    const int width = (record[0] | record[1] << 8) + 1, height = (record[2] | record[3] << 8) + 1;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    // Checked before the resize, so that a damaged size neither claims memory nor leads to reads
    // past the record.
    if (width != kWidth || height != rows || 4 + row_bytes * height > record_bytes) return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A byte A3 holds colour 10 for the even column and 3 for the odd one after it.
            const std::uint8_t packed = record[4 + y * row_bytes + x / 2];
            picture.pixels[static_cast<std::size_t>(y) * width + x] = (x % 2 == 0) ? packed >> 4 : packed & 0x0F;
        }
    return true;
}

// `to` may be empty and then takes its width from `from`. Joining the pixels works only because
// Decode accepts a single width.
void Append(LtdPicture& to, const LtdPicture& from) {
    to.width = from.width;
    to.height += from.height;
    to.pixels.insert(to.pixels.end(), from.pixels.begin(), from.pixels.end());
}

std::string Bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

bool ReadLongTermFile(const std::string& path, LongTermFile& file, std::string& reason) {
    file = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "cannot read it";
        return false;
    }
    const std::size_t header_bytes = 3 * kStripRecord + kShortRecord;
    // Once past this test, the four header records, 51200 bytes, can be decoded without further
    // bounds checks.
    if (bytes.size() < header_bytes) {
        reason = "cut short: " + Bytes(bytes.size()) + ", less than the " + Bytes(header_bytes) +
                 " of the header; no long-term store, or one whose first records were never written";
        return false;
    }
    LtdPicture header;
    std::size_t at = 0;
    // Three records of 25 rows and a short one of 5 make the 80 rows of the header.
    for (int kind = 0; kind <= 3; ++kind) {
        const std::size_t size = kind == 3 ? kShortRecord : kStripRecord;
        LtdPicture part;
        if (!Decode(bytes.data() + at, size, kind == 3 ? 5 : 25, part)) {
            reason = "damaged: header record " + std::to_string(kind + 1) + " of 4 (at byte " + std::to_string(at) +
                     ") holds no full-width strip; not a long-term store?";
            return false;
        }
        Append(header, part);
        at += size;
    }
    // Set only after all four records decode, so a damaged header leaves it empty.
    file.header = std::move(header);
    // Runs on whole records only. Strips already stored stay in `file` when a later one is
    // damaged.
    for (; at + kStripRecord <= bytes.size(); at += kStripRecord) {
        LtdPicture strip;
        if (!Decode(bytes.data() + at, kStripRecord, 25, strip)) {
            reason = "damaged: strip record " + std::to_string(file.strips.size() + 1) + " (at byte " +
                     std::to_string(at) + ") holds no full-width strip; the picture ends before it";
            return false;
        }
        file.strips.push_back(std::move(strip));
    }
    // A store of 67700 bytes has its header, one strip and 500 bytes over: the result is false,
    // but header and strip are kept.
    if (at != bytes.size()) {
        reason = "cut short: the last " + Bytes(bytes.size() - at) + " are part of a record of " + Bytes(kStripRecord) +
                 "; the picture ends with the last whole one";
        return false;
    }
    return true;
}

LtdPicture Stacked(const LongTermFile& file) {
    // A copy, so `file` stays as it was; with no strips the result is the header alone.
    LtdPicture all = file.header;
    for (const LtdPicture& strip : file.strips) Append(all, strip);
    return all;
}

}  // namespace ltd2png
