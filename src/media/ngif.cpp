// SPDX-License-Identifier: GPL-3.0-or-later
// ngif: the screen save. The picture is read pixel by pixel from the active
// page while the encoder runs, so the bytes written follow from the screen
// and from the fixed choices below (16-colour table, no interlace, a 5003-slot
// hash with the secondary probe).
#include "media/ngif.h"

#include <string_view>
#include <vector>

#include "display/MenuSt.h"
#include "measure/dbscale.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/Session.h"
#include "platform/Speaker.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace ngif {

using namespace Varibl;

namespace {

// Codes run from 0 to 4095, so they fit 12 bits. A hash key is the pixel shifted up by maxbits
// plus the prefix code, which keeps the two parts from overlapping.
constexpr std::int16_t maxbits = 12;
constexpr std::int32_t maxmaxcode = 4096;
// Prime, and larger than the 4096 possible codes: a probe by any fixed step reaches every slot and
// meets an empty one before it could loop for good.
constexpr std::int32_t hsize = 5003;

// Entries past the listed ones stay 0. A list longer than 256 does not compile, because the tables
// are constant expressions.
constexpr ColourTable Table(std::initializer_list<std::int16_t> first16) {
    ColourTable t{};
    std::size_t i = 0;
    for (std::int16_t v : first16) t[i++] = v;
    return t;
}

// Read the three tables by column: index 6 is red 160, green 120, blue 0.
constexpr ColourTable red = Table({0, 0, 0, 0, 160, 160, 160, 196, 104, 0, 36, 0, 252, 176, 252, 252});
constexpr ColourTable green = Table({0, 0, 160, 160, 28, 0, 120, 196, 104, 0, 252, 252, 40, 0, 252, 252});
constexpr ColourTable blue = Table({0, 160, 0, 160, 28, 160, 0, 196, 104, 252, 36, 252, 40, 252, 72, 252});

// masks[n] keeps the low n bits.
constexpr std::uint32_t masks[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F, 0x00FF,
                                     0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

// The encoder's state: one engif call's worth, set up afresh by each call.
struct Local {
    Rtl::File giffile;
    std::vector<std::int32_t> htab;  // -1: an empty slot
    std::vector<std::uint16_t> codetab;
    Rtl::HeapBlock linebuf;  // the row under the progress marker
    std::int16_t n_bits = 0, g_init_bits = 0;
    std::int32_t maxcode = 0;
    std::int32_t clearcode = 0, eofcode = 0, free_ent = 0;
    bool clear_flg = false;
    std::uint32_t cur_accum = 0;
    std::int16_t cur_bits = 0;
    std::array<std::uint8_t, 256> accum{};
    std::int16_t a_count = 0;
    std::int16_t startx = 0, starty = 0, stopx = 0, stopy = 0;
    std::int32_t curx = 0, cury = 0;
    std::int32_t countdown = 0;
    std::int16_t pass = 0;
    bool interlace = false;
};
// The references below bind to this object's members, so a whole assignment to local resets them
// too and leaves them bound. The rectangle and the interlace flag have no such alias; engif has
// parameters of those names.
Local local;
auto& giffile = local.giffile;
auto& htab = local.htab;
auto& codetab = local.codetab;
auto& linebuf = local.linebuf;
auto& n_bits = local.n_bits;
auto& g_init_bits = local.g_init_bits;
auto& maxcode = local.maxcode;
auto& clearcode = local.clearcode;
auto& eofcode = local.eofcode;
auto& free_ent = local.free_ent;
auto& clear_flg = local.clear_flg;
auto& cur_accum = local.cur_accum;
auto& cur_bits = local.cur_bits;
auto& accum = local.accum;
auto& a_count = local.a_count;
auto& curx = local.curx;
auto& cury = local.cury;
auto& countdown = local.countdown;
auto& pass = local.pass;

// The largest code that fits the width: 31 for 5 bits.
std::int32_t MAXCODE(std::int16_t bits) { return (std::int32_t{1} << bits) - 1; }

void PutBytes(const void* bytes, std::uint32_t count) {
    std::uint32_t written = 0;
    Rtl::BlockWrite(giffile, bytes, count, written);
}

void putbyte(std::uint8_t b) { PutBytes(&b, 1); }

// GIF words go out low byte first: 640 (0x0280) becomes 0x80, 0x02.
void putword(std::uint16_t w) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8)};
    PutBytes(bytes, 2);
}

// Writes one data sub-block, its length byte first. An empty one must not go out, since a zero
// length ends the image data; engif writes that terminator itself.
void flush_char() {
    if (a_count == 0) return;
    putbyte(static_cast<std::uint8_t>(a_count));
    PutBytes(accum.data(), static_cast<std::uint32_t>(a_count));
    a_count = 0;
}

// A sub-block's length must fit one byte, so the buffer is sent at 254 bytes.
void char_out(std::uint8_t c) {
    accum[static_cast<std::size_t>(a_count++)] = c;
    if (a_count >= 254) flush_char();
}

// Packs codes low bit first. On entry cur_bits is 0 to 7, as the loop drains whole bytes. With
// 5-bit codes, 16 then 15 give 16 | 15 << 5 = 0x1F0: byte 0xF0 goes out, and the value 1 stays
// with 2 bits pending.
void output(std::int32_t code) {
    cur_accum &= masks[cur_bits];
    if (cur_bits > 0) cur_accum |= static_cast<std::uint32_t>(code) << cur_bits;
    else cur_accum = static_cast<std::uint32_t>(code);
    cur_bits = static_cast<std::int16_t>(cur_bits + n_bits);
    while (cur_bits >= 8) {
        char_out(static_cast<std::uint8_t>(cur_accum & 0xFF));
        cur_accum >>= 8;
        cur_bits = static_cast<std::int16_t>(cur_bits - 8);
    }
    // The width changes after the code is out: a clear code goes in the old width.
    if (free_ent > maxcode || clear_flg) {
        if (clear_flg) {
            n_bits = g_init_bits;
            maxcode = MAXCODE(n_bits);
            clear_flg = false;
        } else {
            ++n_bits;
            // At 12 bits the limit is 4096 rather than 4095. free_ent stops at 4096, so the test
            // above cannot push the width to 13.
            maxcode = n_bits == maxbits ? maxmaxcode : MAXCODE(n_bits);
        }
    }
    if (code == eofcode) {
        // The last bits go out as a partial byte, then the unfinished sub-block follows.
        while (cur_bits > 0) {
            char_out(static_cast<std::uint8_t>(cur_accum & 0xFF));
            cur_accum >>= 8;
            cur_bits = static_cast<std::int16_t>(cur_bits - 8);
        }
        flush_char();
    }
}

// Empty is -1 because 0 is a real key: pixel 0 after prefix code 0. codetab needs no clearing, as
// its entries are read only after a key match.
void cl_hash(std::int32_t count) { std::fill_n(htab.begin(), count, -1); }

// Starts a new string table once all 4096 codes are used. clear_flg must be set before output,
// which sends the clear code in the old width and then drops back to the initial one.
void cl_block() {
    cl_hash(hsize);
    free_ent = clearcode + 2;
    clear_flg = true;
    output(clearcode);
}

// The end of a row: the next row, and the progress marker.
[[gnu::noinline]] void nextrow() {
    curx = local.startx;
    if (local.interlace) {
        NextInterlacedRow(cury, pass, local.starty, local.stopy - local.starty + 1);
        return;
    }
    ++cury;
    // The progress marker: the finished row turns magenta one row behind
    // the encoder, and the row before it gets its pixels back.
    const auto maxx = Graph::GetMaxX();
    const auto done = static_cast<std::int16_t>(cury - 1);
    // linebuf holds one saved row, so the earlier row must be put back before the next is saved,
    // and the save must come before the line is drawn. With starty 0 and cury 5, row 3 returns,
    // row 4 is saved and then turns magenta. The encoder goes on to read row 5, which is still
    // unmarked.
    if (cury >= local.starty + 2)
        Graph::PutImage(0, static_cast<std::int16_t>(cury - 2), linebuf.data(), Graph::CopyPut);
    Graph::GetImage(0, done, maxx, done, linebuf.data());
    if (cury > 4) {
        Graph::SetColor(Graph::LightMagenta);
        Graph::Line(0, done, maxx, done);
    }
}

inline void bumppixel() {
    if (++curx > local.stopx) nextrow();
}

// Returns the next colour index, or -1 once countdown has used up the rectangle's pixels. The
// position moves after the read, so finishing a row triggers the marker only when its last pixel
// has been taken.
inline std::int16_t gifnextpixel() {
    if (countdown == 0) return -1;
    --countdown;
    const auto index =
        static_cast<std::int16_t>(Graph::GetPixel(static_cast<std::int16_t>(curx), static_cast<std::int16_t>(cury)));
    bumppixel();
    return index;
}

// init_bits is one more than the code size in the file, leaving room for the clear and end codes.
// For 16 colours it is 5: clear is 16, end is 17, and new strings start at 18.
void compress(std::int16_t init_bits) {
    g_init_bits = init_bits;
    n_bits = g_init_bits;
    maxcode = MAXCODE(n_bits);
    clearcode = std::int32_t{1} << (init_bits - 1);
    eofcode = clearcode + 1;
    free_ent = clearcode + 2;
    a_count = 0;
    std::int32_t ent = gifnextpixel();
    std::int32_t hshift = 0;
    // 5003 doubles four times before passing 65536, so hshift becomes 8 - 4 = 4. A pixel up to 255
    // shifted by 4 and XORed with a 12-bit code stays below 4096, inside the table.
    for (std::int32_t fcode = hsize; fcode < 65536; fcode *= 2) ++hshift;
    hshift = 8 - hshift;
    cl_hash(hsize);
    output(clearcode);
    std::int32_t* const hashes = htab.data();
    std::uint16_t* const codes = codetab.data();
    for (std::int32_t c = gifnextpixel(); c != -1; c = gifnextpixel()) {
        // ent is the code of the string matched so far. The key joins it with the next pixel; if
        // the pair is known, the match grows and nothing is written.
        const std::int32_t fcode = (c << maxbits) + ent;
        std::int32_t i = (c << hshift) ^ ent;
        bool found = hashes[i] == fcode;
        if (!found && hashes[i] >= 0) {
            // The step depends on the first slot, wrapping below 0. From slot 255 it is 4748,
            // giving 255 - 4748 + 5003 = 510, then 765.
            const std::int32_t disp = i == 0 ? 1 : hsize - i;
            do {
                i -= disp;
                if (i < 0) i += hsize;
                found = hashes[i] == fcode;
            } while (!found && hashes[i] > 0);
        }
        if (found) {
            ent = codes[i];
            continue;
        }
        // The string ends here: its code goes out, and the pixel that broke it starts the next
        // one. The slot i found by the probe takes the new pair.
        output(ent);
        ent = c;
        if (free_ent < maxmaxcode) {
            codes[i] = static_cast<std::uint16_t>(free_ent++);
            hashes[i] = fcode;
        } else {
            cl_block();
        }
    }
    // Kept on purpose: the marker's last row is painted black, not put back.
    Graph::SetColor(Graph::Black);
    Graph::Line(0, static_cast<std::int16_t>(cury - 1), Graph::GetMaxX(), static_cast<std::int16_t>(cury - 1));
    output(ent);
    output(eofcode);
}

// A short beep for a key the prompt refuses.
void Refuse() {
    Speaker::Sound(800);
    Crt::Delay(20);
    Speaker::NoSound();
}

}  // namespace

const ColourTable& SaveRed() { return red; }
const ColourTable& SaveGreen() { return green; }
const ColourTable& SaveBlue() { return blue; }

// Space, control characters and codes above "~" are refused by range, the rest by the list.
bool NameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u > '~') return false;
    return std::string_view(".\"/\\[]:|<>+=;,*?").find(c) == std::string_view::npos;
}

// At height 480 and top 0, row 472 steps to 480, past the end, so pass 1 starts at row 4. At
// height 3, row 0 steps to 8, pass 1 would start at 4, and the loop goes on to pass 2 at row 2.
void NextInterlacedRow(std::int32_t& y, std::int16_t& pass_nr, std::int32_t top, std::int32_t height) {
    constexpr std::int32_t step[4] = {8, 8, 4, 2};
    constexpr std::int32_t start[4] = {0, 4, 2, 1};
    y += step[pass_nr];
    while (y >= top + height && pass_nr < 3) {
        ++pass_nr;
        y = top + start[pass_nr];
    }
}

bool engif(std::string_view fname, std::int16_t startx, std::int16_t starty, std::int16_t stopx, std::int16_t stopy,
           bool colormap, bool interlace, std::int16_t background, std::int16_t bitsperpixel, const ColourTable& r,
           const ColourTable& g, const ColourTable& b) {
    // Pixel reads and the marker use viewport coordinates, and WhatTitle leaves its small viewport
    // set.
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    local = {};
    local.startx = startx;
    local.starty = starty;
    local.stopx = stopx;
    local.stopy = stopy;
    local.interlace = interlace;
    const std::int32_t colormapsize = std::int32_t{1} << bitsperpixel;
    const auto width = static_cast<std::uint16_t>(stopx - startx + 1);
    const auto height = static_cast<std::uint16_t>(stopy - starty + 1);
    // Needs 32 bits: 640 x 480 is 307200 pixels.
    countdown = std::int32_t{width} * height;
    curx = startx;
    cury = starty;
    // GIF allows no code size below 2, even for a two-colour picture.
    const std::int16_t initcodesize = bitsperpixel <= 1 ? 2 : bitsperpixel;

    codetab.assign(hsize, 0);
    htab.assign(hsize, 0);
    // Sized for a screen 640 pixels wide, because the marker saves full screen rows whatever the
    // rectangle.
    linebuf = Rtl::HeapBlock(Graph::ImageSize(0, 0, 639, 1));

    const bool saved_check = Rtl::IOCheck;
    // With checking off, a failed open shows up in IOResult instead of stopping the program. The
    // caller's setting is put back below.
    Rtl::IOCheck = false;
    Rtl::Assign(giffile, fname);
    Rtl::RewriteWhole(giffile);
    bool ok = Rtl::IOResult() == 0;
    if (ok) {
        PutBytes("GIF87a", 6);
        putword(width);
        putword(height);
        std::uint8_t packed = colormap ? 0x80 : 0x00;
        // Colour depth less one goes in both fields: 4 bits with a colour map gives 0x80 | 0x60 |
        // 0x03 = 0xE3.
        packed = static_cast<std::uint8_t>(packed | ((bitsperpixel - 1) << 5) | (bitsperpixel - 1));
        putbyte(packed);
        putbyte(static_cast<std::uint8_t>(background));
        putbyte(0);
        if (colormap) {
            for (std::int32_t i = 0; i < colormapsize; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(r[k]), static_cast<std::uint8_t>(g[k]),
                                             static_cast<std::uint8_t>(b[k])};
                PutBytes(rgb, 3);
            }
        }
        putbyte(',');
        // The image sits at (0, 0) in the file, wherever the rectangle lay on the screen.
        putword(0);
        putword(0);
        putword(width);
        putword(height);
        putbyte(interlace ? 0x40 : 0x00);
        putbyte(static_cast<std::uint8_t>(initcodesize));
        compress(static_cast<std::int16_t>(initcodesize + 1));
        putbyte(0);
        putbyte(';');
        Rtl::Close(giffile);
        ok = Rtl::IOResult() == 0;
    }
    Rtl::IOCheck = saved_check;
    // Dropped unclosed after an error, the new file goes and an older one stays.
    local = {};
    return ok;
}

std::string WhatTitle() {
    Graph::SetViewPort(112, 50, 300, 61, true);
    Graph::ClearViewPort();
    Graph::TextSettingsType saved;
    Graph::GetTextSettings(saved);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(0, 0, "File Name:");
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(57, 0, "________ ");
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(107, 0, "(ESC to abort)");
    // 169 is 112 + 57, the left edge of the underscores, so the typed name is drawn over them from
    // (0, 0).
    Graph::SetViewPort(169, 50, 215, 61, true);
    Rtl::PStr<8> name;
    char ch = 0;
    do {
        ch = Session::KeyOrLeave() ? Rtl::UpCase(Crt::ReadKey()) : 27;  // a leave request saves nothing
        if (ch == 0) {
            Crt::ReadKey();  // an extended key gives no character
            Refuse();
        } else if (ch == 8) {
            // Drawn text does not erase what is under it, so the field is cleared and the
            // underscores and the shortened name are drawn again.
            if (!name.empty()) name.SetLength(name.Length() - 1);
            Graph::ClearViewPort();
            Graph::SetColor(Graph::LightGray);
            Graph::OutTextXY(0, 0, "________");
            Graph::SetColor(Graph::White);
            Graph::OutTextXY(0, 0, name);
        } else if (ch != 13 && ch != 27) {
            if (NameCharacter(ch)) {
                // The loop does not count characters; the length limit rests on the string type.
                name = name + std::string_view(&ch, 1);
                Graph::OutTextXY(0, 0, name);
            } else {
                Refuse();
            }
        }
    } while (ch != 13 && ch != 27);
    // Enter on an empty field gives the same empty result, so savethescreen treats both as an
    // abort.
    if (ch == 27) name = "";
    Graph::SetColor(Graph::Yellow);
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
    return name.str();
}

void savethescreen() {
    WavFileName = WhatTitle();
    if (WavFileName.empty()) {
        GifFileSaved = false;
        return;
    }
    // Set before the write: the audio export follows even when the picture fails.
    GifFileSaved = true;
    // Depth 4 matches the 16 colours the tables define.
    if (!engif(WavFileName + ".gif", 0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true, false, 0, 4, red, green, blue)) {
        Graph::SetViewPort(191, 23, 455, 31, true);
        Graph::ClearViewPort();
        Speaker::Sound(600);
        Crt::Delay(2000);
        Speaker::NoSound();
        // The encoder leaves the colour black; the message is written in the prompt's yellow.
        Graph::SetColor(Graph::Yellow);
        Graph::OutTextXY(9, 0, "---- Unable to Save Image!! ----");
        Crt::Delay(15000);
    }
}

void picsave() { savethescreen(); }

void SaveTheImage() {
    // The pointer and the boundary lines must be off the screen before the save, or their pixels
    // would be read into the picture.
    Mouse::HideMouse();
    if (bndlimit) dbscale::TakeOffBndLines();
    picsave();
    // The header drawn again and the current line marked, as after Esc.
    f::serviceESC();
    if (bndlimit) dbscale::PutBackBndLines();
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
    MenuSt::menuup = false;
}

}  // namespace ngif
