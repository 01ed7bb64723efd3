// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of colour-index images, in the standard palette.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graph/Screen.h"

namespace Screen {

namespace {

// Owns the libpng write state and the file; closed on every way out.
struct PngWriter {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;
    std::string error;  // why libpng gave up
    ~PngWriter() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (file != nullptr) std::fclose(file);
    }
};

extern "C" void OnPngError(png_structp png, png_const_charp message) {
    const int write_errno = errno;
    auto* w = static_cast<PngWriter*>(png_get_error_ptr(png));
    // A failed write says more in the system's words ("No space left on device").
    w->error = w->file != nullptr && std::ferror(w->file) && write_errno != 0 ? std::strerror(write_errno) : message;
    png_longjmp(png, 1);
}

// No object with a destructor lives in this frame: libpng reports errors by longjmp.
bool Encode(PngWriter& w, const std::uint8_t* pixels, int width, int height) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = Palette()[static_cast<std::size_t>(i)];
        palette[i] =
            png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(w.png, w.info, palette, 16);
    png_write_info(w.png, w.info);
    png_set_packing(w.png);  // rows are given one index a byte
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) w.row[static_cast<std::size_t>(x)] = source[x] & 0x0F;
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, w.info);
    return true;
}

bool Fail(std::string* reason, const std::string& why) {
    if (reason != nullptr) *reason = why;
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, std::string* reason) {
    if (pixels == nullptr || width <= 0 || height <= 0) return Fail(reason, "no picture to write");
    PngWriter w;
    w.row.resize(static_cast<std::size_t>(width));
    w.file = std::fopen(path.c_str(), "wb");
    if (w.file == nullptr) return Fail(reason, std::strerror(errno));
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnPngError, nullptr);
    if (w.png == nullptr) return Fail(reason, "libpng cannot start");
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return Fail(reason, "libpng cannot start");
    errno = 0;
    if (!Encode(w, pixels, width, height)) return Fail(reason, w.error);
    const bool closed = std::fclose(w.file) == 0;
    const int close_errno = errno;
    w.file = nullptr;
    if (!closed) return Fail(reason, std::strerror(close_errno));
    return true;
}

}  // namespace Screen
