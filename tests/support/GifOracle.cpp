// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifOracle.h"

#include <gif_lib.h>

#include "ProgramState.h"
#include "platform/Graph.h"

namespace korvel_test {
namespace {

// Rows of an interlaced image in the order they are stored.
std::vector<int> StoredRowOrder(int height, bool interlace) {
    std::vector<int> rows;
    if (!interlace) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // Four passes cover each row once: for height 10 they give 0 8, then 4, then 2 6, then 1 3 5 7
    // 9.
    constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

bool ReadGif(const std::filesystem::path& path, GifPicture& picture, std::string& error) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        error = GifErrorString(code);
        return false;
    }
    bool ok = false;
    picture.version = DGifGetGifVersion(gif);
    if (gif->SColorMap) {
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            // Entries are added to whatever the palette already holds, so callers pass a fresh
            // picture.
            picture.palette.insert(picture.palette.end(), {c.Red, c.Green, c.Blue});
        }
    }
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // Setting `ok` ends the loop after the first image. A file that reaches its terminator without
    // one leaves it false.
    while (!ok && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int ext_code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &ext_code, &ext) != GIF_OK) break;
            // An extension's data blocks must be read through to the null that ends them before
            // the next record can be read.
            while (ext != nullptr)
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
        picture.width = gif->Image.Width;
        picture.height = gif->Image.Height;
        picture.interlaced = gif->Image.Interlace;
        picture.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
        ok = true;
        // giflib hands out lines in stored order; `y` puts each at its screen row, so `indices`
        // ends up top to bottom either way.
        for (int y : StoredRowOrder(picture.height, picture.interlaced)) {
            if (DGifGetLine(gif, &picture.indices[static_cast<std::size_t>(y) * picture.width], picture.width) !=
                GIF_OK) {
                ok = false;
                break;
            }
        }
    }
    // Read before the close below, which frees `gif`.
    if (!ok) error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return ok;
}

// `indices` must hold width * height values, each below 16 to fit the colour map. A failure part
// way still closes the file and returns false.
bool WriteGif(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& indices,
              bool interlace, bool gif89) {
    int code = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
    if (gif == nullptr) return false;
    // Has to come before the screen descriptor, because the version is written along with it.
    EGifSetGifVersion(gif, gif89);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].Red = static_cast<GifByteType>(i * 16);
        colours[i].Green = static_cast<GifByteType>(255 - i * 16);
        colours[i].Blue = static_cast<GifByteType>(i * 7);
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    bool ok = EGifPutScreenDesc(gif, width, height, 4, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, interlace, nullptr) == GIF_OK;
    for (int y : StoredRowOrder(height, interlace)) {
        if (!ok) break;
        auto* row = const_cast<GifPixelType*>(&indices[static_cast<std::size_t>(y) * width]);
        ok = EGifPutLine(gif, row, width) == GIF_OK;
    }
    // giflib keeps its own copy of the map, so this one is freed here whether or not the writing
    // succeeded.
    GifFreeMapObject(map);
    // The close stands first so that it runs even when `ok` is already false.
    return EGifCloseFile(gif, &code) == GIF_OK && ok;
}

std::vector<std::uint8_t> PageIndices(int page) {
    std::vector<std::uint8_t> indices;
    // GetMaxX and GetMaxY give the last coordinate, hence the + 1 for a size; graphics must be
    // running.
    const int width = Graph::GetMaxX() + 1, height = Graph::GetMaxY() + 1;
    indices.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>(PixelOnPage(page, x, y)));
    return indices;
}

}  // namespace korvel_test
