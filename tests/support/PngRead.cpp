// SPDX-License-Identifier: GPL-3.0-or-later
// libpng, expanded to 8-bit RGB whatever the file's colour type, then each
// pixel matched against the standard palette.
#include "PngRead.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

namespace korvel_test {
namespace {

// Reads a PNG in two stages: Decode has libpng turn every row into three bytes a pixel, then
// ReadPng packs each triple into 0xRRGGBB and looks it up in this table. A position in the table
// is the colour number the tests see, so the order of the entries matters. PngReader owns the file
// and the libpng structures and releases them on each way out of ReadPng. The caller's Picture is
// written only once decoding has succeeded, so a failed decode leaves it as it was.
constexpr std::array<std::uint32_t, 16> kStandardPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int PaletteIndex(std::uint32_t rgb) {
    for (std::size_t i = 0; i < kStandardPalette.size(); ++i)
        if (kStandardPalette[i] == rgb) return static_cast<int>(i);
    // Only an exact match counts: 0xAA5500 gives 6, 0xAA5501 gives -1.
    return -1;
}

struct PngReader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        // ReadPng can leave after creating png but before info exists, so info is handed over only
        // when it was made.
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        if (file != nullptr) std::fclose(file);
    }
};

// No object with a destructor is created in this frame: libpng reports errors by longjmp.
bool Decode(PngReader& r, std::vector<png_byte>& rgb, int& width, int& height) {
    // An error in a libpng call below jumps back here with a nonzero value. The size and rgb may
    // be half filled by then; the caller drops them.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    width = static_cast<int>(png_get_image_width(r.png, r.info));
    height = static_cast<int>(png_get_image_height(r.png, r.info));
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    // Expanding can turn transparency data into an alpha channel, so alpha is stripped to leave
    // three channels.
    png_set_strip_alpha(r.png);
    png_set_gray_to_rgb(r.png);
    // The row size reports the conversions asked for above only after this call.
    png_read_update_info(r.png, r.info);
    // Rows are stored width * 3 bytes apart, so a longer row would run into the next one or past
    // the end.
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(width) * 3) return false;
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) png_read_row(r.png, rgb.data() + static_cast<std::size_t>(y) * width * 3, nullptr);
    png_read_end(r.png, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, Picture& picture) {
    PngReader r;
    r.file = std::fopen(path.c_str(), "rb");
    if (r.file == nullptr) return false;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r.png == nullptr) return false;
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr) return false;
    std::vector<png_byte> rgb;
    int width = 0, height = 0;
    if (!Decode(r, rgb, width, height)) return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Bytes AA, 55, 00 become 0xAA5500, which is colour 6.
        const std::uint32_t c =
            (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        picture.pixels[i] = PaletteIndex(c);
    }
    return true;
}

std::vector<int> Region(const Picture& p, int x1, int y1, int x2, int y2) {
    std::vector<int> pixels;
    // Both ends count: x1 = 2 and x2 = 4 give three pixels a row, and x2 below x1 gives none. At
    // does not check its arguments, so the rectangle must lie inside the picture.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(p.At(x, y));
    return pixels;
}

}  // namespace korvel_test
