// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangle save and restore.
//
// Buffer layout (kept stable: the long-term store writes buffers to disk):
//   bytes 0-1  width - 1, 16-bit little-endian
//   bytes 2-3  height - 1, 16-bit little-endian
//   then the rows top to bottom, each ceil(width / 2) bytes, two pixels a
//   byte, the left pixel in the high nibble; an odd row ends in a zero nibble.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graph/Device.h"

namespace Graph {

using detail::device;

namespace {

constexpr std::uint32_t kHeaderBytes = 4;

struct Extent {
    int width, height;
};

// Corners are inclusive and may come in either order: x from 3 to 10 is 8 wide. The result is int
// because opposite 16-bit extremes give 65536, which is why the header stores one less.
Extent ExtentOf(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    return {std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
}

// Rounds up to whole bytes: width 4 takes 2 bytes, width 5 takes 3.
std::uint32_t RowBytes(int width) { return static_cast<std::uint32_t>(width + 1) / 2; }

std::uint8_t ScreenPixel(const std::uint8_t* row, int x) {
    return (row != nullptr && x >= 0 && x < device.width) ? row[x] : detail::kBackground;
}

// Draws the part of an image inside device.clip. `data` points at the first row, past the header,
// and combine receives the screen pixel first and the image pixel second.
template <typename Combine>
void PutRows(int left, int top, int width, int height, const std::uint8_t* data, Combine combine) {
    const detail::Rect& c = device.clip;
    const int x_from = std::max(left, c.x1), x_to = std::min(left + width - 1, c.x2);
    const int y_from = std::max(top, c.y1), y_to = std::min(top + height - 1, c.y2);
    const std::uint32_t row_bytes = RowBytes(width);
    for (int y = y_from; y <= y_to && x_from <= x_to; ++y) {
        // Counted from the unclipped top, so rows cut off above are skipped in the data as well.
        const std::uint8_t* src = data + static_cast<std::size_t>(y - top) * row_bytes;
        std::uint8_t* dst = device.active_pixels + y * device.width;
        // Image columns i .. last; a whole byte at a time where the pair is in.
        int i = x_from - left;
        const int last = x_to - left;
        // Clipping on the left can start at an odd column, which sits in a low nibble. Taking it
        // alone lets the loop below start on a whole byte: with left = -3 and the clip edge at 0,
        // i starts at 3, uses the low half of src[1], and goes on from 4.
        if (i & 1) {
            dst[left + i] = combine(dst[left + i], src[i >> 1] & 0x0F);
            ++i;
        }
        for (; i < last; i += 2) {
            const std::uint8_t packed = src[i >> 1];
            dst[left + i] = combine(dst[left + i], packed >> 4);
            dst[left + i + 1] = combine(dst[left + i + 1], packed & 0x0F);
        }
        // One column may be left over, always in a high nibble. If the odd step above took the
        // only column, i is already past last and nothing is drawn.
        if (i == last) dst[left + i] = combine(dst[left + i], src[i >> 1] >> 4);
    }
}

}  // namespace

// For (0,0) to (9,2) the width is 10, so three rows of 5 bytes and the header give 19.
std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    const Extent e = ExtentOf(x1, y1, x2, y2);
    return kHeaderBytes + RowBytes(e.width) * static_cast<std::uint32_t>(e.height);
}

// The buffer must hold ImageSize bytes for the same corners; its length is not known here. Pixels
// come from the active page, and the clip rectangle plays no part.
void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, void* buffer) {
    if (buffer == nullptr) return;
    const Extent e = ExtentOf(x1, y1, x2, y2);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const auto w1 = static_cast<std::uint16_t>(e.width - 1), h1 = static_cast<std::uint16_t>(e.height - 1);
    out[0] = static_cast<std::uint8_t>(w1);
    out[1] = static_cast<std::uint8_t>(w1 >> 8);
    out[2] = static_cast<std::uint8_t>(h1);
    out[3] = static_cast<std::uint8_t>(h1 >> 8);
    out += kHeaderBytes;
    const int left = detail::ScreenX(std::min(x1, x2)), top = detail::ScreenY(std::min(y1, y2));
    // The columns are the same for each row, so one test decides whether rows can be read directly
    // or need ScreenPixel's check for every pixel.
    const bool inside_x = left >= 0 && left + e.width <= device.width;
    const std::uint32_t row_bytes = RowBytes(e.width);
    // Pixels off the screen are never read; they are stored as colour 0.
    for (int r = 0; r < e.height; ++r, out += row_bytes) {
        const int y = top + r;
        const std::uint8_t* row = (device.active_pixels != nullptr && y >= 0 && y < device.height)
                                      ? device.active_pixels + y * device.width
                                      : nullptr;
        if (row == nullptr) {
            std::memset(out, 0, row_bytes);
        } else if (inside_x) {
            const std::uint8_t* src = row + left;
            int i = 0;
            // Indices 3 and 12 pack to 0x3C. The odd last column, if there is one, is handled
            // after the loop.
            for (; i + 1 < e.width; i += 2) out[i >> 1] = static_cast<std::uint8_t>((src[i] << 4) | src[i + 1]);
            if (i < e.width) out[i >> 1] = static_cast<std::uint8_t>(src[i] << 4);
        } else {
            for (int i = 0; i < e.width; i += 2) {
                const std::uint8_t high = ScreenPixel(row, left + i);
                const std::uint8_t low = i + 1 < e.width ? ScreenPixel(row, left + i + 1) : detail::kBackground;
                out[i >> 1] = static_cast<std::uint8_t>((high << 4) | low);
            }
        }
    }
}

// Width and height come from the buffer's header, and x, y place its top left corner. Unlike
// GetImage this obeys the clip rectangle. An unknown op sets grError and leaves the page as it
// was.
void PutImage(std::int16_t x, std::int16_t y, const void* buffer, std::uint16_t op) {
    if (buffer == nullptr) return;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const int width = (in[0] | (in[1] << 8)) + 1, height = (in[2] | (in[3] << 8)) + 1;
    const std::uint8_t* data = in + kHeaderBytes;
    const int left = detail::ScreenX(x), top = detail::ScreenY(y);
    using Pixel = std::uint8_t;
    switch (op) {
    case CopyPut: PutRows(left, top, width, height, data, [](Pixel, Pixel s) { return s; }); break;
    // Putting the same image twice restores what was there: 5 ^ 3 = 6, then 6 ^ 3 = 5.
    case XORPut: PutRows(left, top, width, height, data, [](Pixel d, Pixel s) -> Pixel { return d ^ s; }); break;
    case OrPut: PutRows(left, top, width, height, data, [](Pixel d, Pixel s) -> Pixel { return d | s; }); break;
    case AndPut: PutRows(left, top, width, height, data, [](Pixel d, Pixel s) -> Pixel { return d & s; }); break;
    // The complement is taken as an int, so the mask is needed to stay within 0..15: 3 becomes 12.
    case NotPut: PutRows(left, top, width, height, data, [](Pixel, Pixel s) -> Pixel { return ~s & 0x0F; }); break;
    default: device.result = grError; return;
    }
    detail::Touch();
}

}  // namespace Graph
