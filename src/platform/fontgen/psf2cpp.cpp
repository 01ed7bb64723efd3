// SPDX-License-Identifier: GPL-3.0-or-later
// korvel_fontgen: turns an 8x8 console font (PSF1 or PSF2, gzipped) into
// the bitmap font table of the graphics library, indexed by the DOS code
// page 437 character codes the program writes.
//
//   korvel_fontgen INPUT.psf.gz OUTPUT.cpp

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Unicode of each code page 437 character (0: no glyph).
constexpr std::array<std::uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

using Glyph = std::array<std::uint8_t, 8>;

struct Font {
    std::vector<Glyph> glyphs;
    std::map<std::uint32_t, std::size_t> by_unicode;  // code point -> glyph
};

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
    std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) throw std::runtime_error("cannot read " + path);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

void ReadGlyphs(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t count, Font& font) {
    if (at + count * 8 > b.size()) throw std::runtime_error("font file cut short");
    font.glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g)
        for (std::size_t row = 0; row < 8; ++row) font.glyphs[g][row] = b[at + g * 8 + row];
}

// PSF1: 16-bit code points per glyph, 0xFFFE starts a sequence, 0xFFFF ends the glyph.
void ReadPsf1Table(const std::vector<std::uint8_t>& b, std::size_t at, Font& font) {
    for (std::size_t g = 0; g < font.glyphs.size() && at + 1 < b.size(); ++g) {
        bool in_sequence = false;
        while (at + 1 < b.size()) {
            const std::uint32_t u = b[at] | (b[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) in_sequence = true;
            else if (!in_sequence) font.by_unicode.emplace(u, g);
        }
    }
}

// PSF2: UTF-8 code points per glyph, 0xFE starts a sequence, 0xFF ends the glyph.
void ReadPsf2Table(const std::vector<std::uint8_t>& b, std::size_t at, Font& font) {
    for (std::size_t g = 0; g < font.glyphs.size() && at < b.size(); ++g) {
        bool in_sequence = false;
        while (at < b.size()) {
            const std::uint8_t lead = b[at++];
            if (lead == 0xFF) break;
            if (lead == 0xFE) {
                in_sequence = true;
                continue;
            }
            int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            std::uint32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
            for (; extra > 0 && at < b.size(); --extra) u = (u << 6) | (b[at++] & 0x3F);
            if (!in_sequence) font.by_unicode.emplace(u, g);
        }
    }
}

Font ReadPsf(const std::vector<std::uint8_t>& b) {
    Font font;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        const std::uint8_t mode = b[2];
        if (b[3] != 8) throw std::runtime_error("not an 8x8 font");
        ReadGlyphs(b, 4, (mode & 0x01) ? 512 : 256, font);
        if (mode & 0x06) ReadPsf1Table(b, 4 + font.glyphs.size() * 8, font);
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572) {
        const std::uint32_t header_bytes = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16);
        if (Le32(b, 20) != 8 || Le32(b, 24) != 8 || Le32(b, 28) != 8) throw std::runtime_error("not an 8x8 font");
        ReadGlyphs(b, header_bytes, count, font);
        if (flags & 0x01) ReadPsf2Table(b, header_bytes + count * 8, font);
    } else {
        throw std::runtime_error("not a PSF font");
    }
    // Without a table the glyphs are taken to be in code page order.
    if (font.by_unicode.empty())
        for (std::size_t c = 0; c < 256 && c < font.glyphs.size(); ++c) font.by_unicode.emplace(kCp437[c], c);
    return font;
}

void WriteTable(const Font& font, const std::string& input, const std::string& path) {
    std::ofstream out(path);
    out << "// Generated by korvel_fontgen from " << input << ". Do not edit.\n"
        << "#include \"platform/graph/BitmapFont.h\"\n\n"
        << "namespace Graph {\n\n"
        << "const std::uint8_t BitmapFont8x8[256][8] = {\n";
    for (std::size_t c = 0; c < 256; ++c) {
        Glyph glyph{};
        const auto found = font.by_unicode.find(kCp437[c]);
        if (c != 0 && found != font.by_unicode.end()) glyph = font.glyphs[found->second];
        out << "    {";
        for (std::size_t row = 0; row < 8; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", glyph[row]);
            out << hex << (row < 7 ? ", " : "");
        }
        out << "},  // " << c << "\n";
    }
    out << "};\n\n}  // namespace Graph\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: korvel_fontgen INPUT.psf.gz OUTPUT.cpp\n";
        return 2;
    }
    try {
        WriteTable(ReadPsf(ReadGzip(argv[1])), argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "korvel_fontgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
