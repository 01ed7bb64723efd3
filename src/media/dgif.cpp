// SPDX-License-Identifier: GPL-3.0-or-later
// dgif: the decoder. Every read of the file and of the code stream is
// bounded by what was actually read: a file that ends early, a stream too
// long for the two buffers and a runaway string end the picture where it is.
#include "media/dgif.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "media/ngif.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"

namespace dgif {

namespace {

constexpr std::int16_t stacksize = 1025;  // outcode[0..1024]
constexpr std::int16_t tablesize = 4096;
// The keyboard is looked at once per this many codes: each look is a poll of
// the machine, which waits when it comes again with nothing new.
constexpr std::int32_t keycheck_codes = 4096;

struct Local {
    Rtl::File giffile;
    Rtl::HeapBlock gifstuff, raster, raster2;
    std::uint32_t gifptr = 0, gifbytes = 0;  // read position and bytes of the current record
    bool fileended = false;                  // a read went past the end of the file
    std::uint32_t rasterptr = 0, raster2ptr = 0;
    bool nextraster = false;   // the code stream goes on in raster2
    bool streamended = false;  // the code stream ran out before its end code
    std::int32_t bitoffset = 0, byteoffset = 0;
    std::int16_t codesize = 0, initcodesize = 0;
    std::int32_t readmask = 0, maxcode = 0;
    std::int32_t clearcode = 0, eofcode = 0, firstfree = 0, freecode = 0;
    std::int32_t code = 0, curcode = 0, oldcode = 0, incode = 0;
    std::uint8_t finchar = 0;
    std::array<std::uint16_t, tablesize> prefix{};
    std::array<std::uint8_t, tablesize> suffix{};
    std::array<std::uint8_t, stacksize> outcode{};
    std::int16_t outcount = 0;
    std::int32_t bitmask = 0;
    std::int32_t X = 0, Y = 0, xc = 0, yc = 0, width = 0, height = 0;
    bool interlace = false;
    std::int16_t pass = 0;
};
Local local;
auto& giffile = local.giffile;
auto& gifstuff = local.gifstuff;
auto& raster = local.raster;
auto& raster2 = local.raster2;
auto& gifptr = local.gifptr;
auto& gifbytes = local.gifbytes;
auto& rasterptr = local.rasterptr;
auto& raster2ptr = local.raster2ptr;
auto& nextraster = local.nextraster;
auto& bitoffset = local.bitoffset;
auto& byteoffset = local.byteoffset;
auto& codesize = local.codesize;
auto& readmask = local.readmask;
auto& maxcode = local.maxcode;
auto& clearcode = local.clearcode;
auto& eofcode = local.eofcode;
auto& freecode = local.freecode;
auto& code = local.code;
auto& curcode = local.curcode;
auto& oldcode = local.oldcode;
auto& incode = local.incode;
auto& finchar = local.finchar;
auto& prefix = local.prefix;
auto& suffix = local.suffix;
auto& outcode = local.outcode;
auto& outcount = local.outcount;
auto& bitmask = local.bitmask;
auto& xc = local.xc;
auto& yc = local.yc;

// A 64,000-byte buffer, only when that much memory is free.
bool allocmem(Rtl::HeapBlock& p) {
    if (Rtl::MaxAvail() < static_cast<std::int32_t>(rastersize)) return false;
    p = Rtl::HeapBlock(rastersize);
    return true;
}

void readrecord() {
    Rtl::BlockRead(giffile, gifstuff.data(), rastersize, gifbytes);
    gifptr = 0;
}

std::uint8_t getbyte() {
    if (gifptr >= gifbytes) {
        local.fileended = true;
        return 0;
    }
    return gifstuff.data()[gifptr++];
}

std::uint16_t getword() {
    const std::uint8_t low = getbyte();
    return static_cast<std::uint16_t>(low | (getbyte() << 8));
}

// One byte onto the code stream; false when both buffers are full.
bool appendraster(std::uint8_t b) {
    if (!nextraster) {
        if (rasterptr < rastersize) {
            raster.data()[rasterptr++] = b;
            return true;
        }
        if (!allocmem(raster2)) return false;
        nextraster = true;
    }
    if (raster2ptr >= maxstream - rastersize) return false;
    raster2.data()[raster2ptr++] = b;
    return true;
}

// The next file byte, reading the next record when this one is used up;
// false at the end of the file.
bool nextfilebyte(std::uint8_t& b) {
    if (gifptr >= rastersize && gifbytes == rastersize) readrecord();
    b = getbyte();
    return !local.fileended;
}

// Collects the data sub-blocks up to the zero length. Where the file or the
// buffers end first the stream is cut there and decoding stops at its end.
// False only when the second buffer cannot be had.
bool readraster() {
    std::uint8_t count = 0;
    while (nextfilebyte(count) && count != 0) {
        for (std::uint8_t k = 0; k < count; ++k) {
            std::uint8_t b = 0;
            if (!nextfilebyte(b)) return true;
            if (!appendraster(b)) return nextraster;  // cut at the buffers' end, or no second buffer
        }
    }
    return true;
}

std::uint8_t StreamByte(std::int32_t at) { return static_cast<std::uint32_t>(at) < rasterptr ? raster.data()[at] : 0; }

void readcode() {
    byteoffset = bitoffset / 8;
    if (bitoffset + codesize > static_cast<std::int32_t>(rasterptr) * 8) {
        local.streamended = true;
        code = eofcode;
        return;
    }
    std::uint32_t raw = StreamByte(byteoffset) | (StreamByte(byteoffset + 1) << 8);
    if (codesize >= 8) raw |= static_cast<std::uint32_t>(StreamByte(byteoffset + 2)) << 16;
    code = static_cast<std::int32_t>((raw >> (bitoffset % 8)) & static_cast<std::uint32_t>(readmask));
    if (nextraster && byteoffset >= 63000) {
        const std::uint32_t tail = rasterptr - static_cast<std::uint32_t>(byteoffset);
        std::memmove(raster.data(), raster.data() + byteoffset, tail);
        std::memcpy(raster.data() + tail, raster2.data(), raster2ptr);
        rasterptr = tail + raster2ptr;
        bitoffset %= 8;
        raster2.Free();
        raster2ptr = 0;
        nextraster = false;
    }
    bitoffset += codesize;
}

void doclear() {
    codesize = local.initcodesize;
    maxcode = std::int32_t{1} << codesize;
    freecode = local.firstfree;
    readmask = maxcode - 1;
}

void addtopixel(std::uint8_t index) {
    Graph::PutPixel(static_cast<std::int16_t>(xc), static_cast<std::int16_t>(yc), index);
    ++xc;
    if (xc < local.X + local.width) return;
    xc = local.X;
    if (local.interlace) ngif::NextInterlacedRow(yc, local.pass, local.Y, local.height);
    else ++yc;
}

// Reads the headers up to the minimum code size; false for a file that is
// no GIF87a picture or ends inside its headers.
bool readheaders() {
    std::string signature;
    for (int k = 0; k < 6; ++k) signature += static_cast<char>(getbyte());
    if (local.fileended || signature != "GIF87a") return false;
    getword();  // the logical screen's width
    const std::uint16_t screenheight = getword();
    if (local.fileended) return false;
    Graph::SetGraphMode(screenheight > 350 ? Graph::VGAHi : Graph::EGAHi);
    const std::uint8_t packed = getbyte();
    const std::int32_t bitsperpixel = (packed & 7) + 1;
    bitmask = (std::int32_t{1} << bitsperpixel) - 1;
    getbyte();  // background
    getbyte();  // aspect
    if (packed & 0x80) {
        for (std::int32_t i = 0; i < 3 * (bitmask + 1); ++i) getbyte();
    }
    getbyte();  // image separator, not checked
    getword();  // left and top: the picture goes at (X, Y)
    getword();
    local.width = getword();
    local.height = getword();
    local.interlace = (getbyte() & 0x40) != 0;
    const std::int16_t mincodesize = getbyte();
    // Wider codes than 12 bits cannot be read.
    if (local.fileended || mincodesize < 1 || mincodesize > 11) return false;
    clearcode = std::int32_t{1} << mincodesize;
    eofcode = clearcode + 1;
    local.firstfree = clearcode + 2;
    freecode = local.firstfree;
    local.initcodesize = static_cast<std::int16_t>(mincodesize + 1);
    codesize = local.initcodesize;
    maxcode = std::int32_t{1} << codesize;
    readmask = maxcode - 1;
    return true;
}

// Draws the stacked pixels in the order they were pushed back to front, a
// row's stretch at a time with the position kept in registers.
void drawstack() {
    const std::uint8_t* const stack = outcode.data();
    std::int32_t count = outcount;
    const std::int32_t row_end = local.X + local.width;
    while (count > 0) {
        const std::int32_t stretch = std::min(count, row_end - static_cast<std::int32_t>(xc));
        if (stretch <= 0) {
            addtopixel(stack[--count]);  // a row ends: addtopixel moves on to the next
            continue;
        }
        const auto y = static_cast<std::int16_t>(yc);
        auto x = static_cast<std::int16_t>(xc);
        for (std::int32_t k = 0; k < stretch - 1; ++k) Graph::PutPixel(x++, y, stack[--count]);
        xc = x;
        addtopixel(stack[--count]);  // the stretch's last pixel, which may end the row
    }
    outcount = 0;
}

// Stacks the string of `code` (the code not yet in the table when it is
// freecode or beyond); false when it is longer than the stack, which only a
// broken stream makes.
bool stackstring() {
    const std::uint16_t* const pre = prefix.data();
    const std::uint8_t* const suf = suffix.data();
    std::uint8_t* const stack = outcode.data();
    std::int32_t count = 0;
    curcode = code;
    if (code >= freecode) {
        curcode = oldcode;
        stack[count++] = finchar;
    }
    std::int32_t cur = curcode;
    while (cur > bitmask) {
        if (count >= stacksize - 1) return false;  // room is kept for the first pixel
        stack[count++] = suf[cur];
        cur = pre[cur];
    }
    curcode = cur;
    finchar = static_cast<std::uint8_t>(cur & bitmask);
    stack[count++] = finchar;
    outcount = static_cast<std::int16_t>(count);
    return true;
}

// The decoding loop; false when the operator stopped it or the stream broke off.
bool decode() {
    std::int32_t codes = 0;
    for (;;) {
        readcode();
        if (code == eofcode) return !local.streamended;
        if (code == clearcode) {
            doclear();
            readcode();
            if (code == eofcode) return !local.streamended;
            curcode = oldcode = code;
            finchar = static_cast<std::uint8_t>(code & bitmask);
            addtopixel(finchar);
        } else {
            incode = code;
            if (!stackstring()) return false;
            drawstack();
            // A full table takes no more strings.
            if (freecode < tablesize) {
                prefix[static_cast<std::size_t>(freecode)] = static_cast<std::uint16_t>(oldcode);
                suffix[static_cast<std::size_t>(freecode)] = finchar;
                ++freecode;
            }
            oldcode = incode;
            if (freecode >= maxcode && codesize < 12) {
                ++codesize;
                maxcode *= 2;
                readmask = maxcode - 1;
            }
        }
        if (++codes % keycheck_codes == 0 && Crt::KeyPressed()) {
            char ch = Crt::ReadKey();
            if (ch == 0) ch = Crt::ReadKey();
            if (ch == 62) return false;  // F4 or ">"
        }
    }
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

bool degif(std::string_view Filename, std::int16_t X, std::int16_t Y) {
    local = {};
    degifOK = false;
    giffileopen = false;
    local.X = xc = X;
    local.Y = yc = Y;
    if (!allocmem(raster) || !allocmem(gifstuff)) {
        local = {};
        return false;
    }
    const bool saved_check = Rtl::IOCheck;
    Rtl::IOCheck = false;
    Rtl::Assign(giffile, Filename);
    Rtl::Reset(giffile);
    giffileopen = Rtl::IOResult() == 0;
    bool result = false;
    if (giffileopen) {
        readrecord();
        result = readheaders() && readraster();
        if (Rtl::IOResult() != 0) result = false;  // a read error
        Rtl::IOCheck = saved_check;
        if (result) {
            gifstuff.Free();
            degifOK = decode();
        }
        Rtl::Close(giffile);  // an error here is a run-time error
    }
    Rtl::IOCheck = saved_check;
    local = {};
    return result;
}

}  // namespace dgif
