// SPDX-License-Identifier: GPL-3.0-or-later
// dgif: the GIF87a decoder. It reads the file in 64,000-byte records,
// collects the whole code stream in memory, then decodes it and draws each
// pixel with its colour index.
#pragma once

#include <cstdint>
#include <string_view>

namespace dgif {

// Size of each of the decoder's buffers.
constexpr std::uint32_t rastersize = 64000;
// Most of the code stream the two raster buffers hold.
constexpr std::uint32_t maxstream = rastersize + 63000;

struct State {
    bool degifOK = false;      // the last picture was decoded to its end code
    bool giffileopen = false;  // the last file could be opened
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& degifOK = state.degifOK;
inline auto& giffileopen = state.giffileopen;

// Decodes Filename and draws it with its top-left pixel at (X, Y), first
// setting the 640 x 480 mode for a picture taller than 350 rows, else the
// 640 x 350 one. False when the file cannot be opened or is no GIF87a file,
// or the buffers cannot be had. A code stream that ends early, or is longer
// than the buffers hold, or holds a string longer than the reversing stack,
// leaves the picture drawn so far with degifOK false; so does F4 or ">".
bool degif(std::string_view Filename, std::int16_t X, std::int16_t Y);

}  // namespace dgif
