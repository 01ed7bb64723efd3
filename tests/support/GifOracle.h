// SPDX-License-Identifier: GPL-3.0-or-later
// GIF files read and written by giflib, the independent implementation the
// screen save and the viewer are checked against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvel_test {

struct GifPicture {
    std::string version;  // "GIF87a" or "GIF89a"
    int width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> indices;  // row by row, top first, de-interlaced
    std::vector<std::uint8_t> palette;  // r, g, b per entry of the global table
};

// Reads the first image of `path`; false, with giflib's reason in `error`.
bool ReadGif(const std::filesystem::path& path, GifPicture& picture, std::string& error);

// Writes width x height colour indices (row by row) as a 16-colour GIF87a
// file, or GIF89a when `gif89` is set; rows go in interlaced order when
// `interlace` is set. False when giflib fails.
bool WriteGif(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& indices,
              bool interlace, bool gif89 = false);

// The colour indices of a whole graphics page, row by row.
std::vector<std::uint8_t> PageIndices(int page);

}  // namespace korvel_test
