// Crt: the text screen, which is the terminal. On a terminal the screen
// operations become ANSI sequences; when standard output is not a terminal
// only the text itself goes out, so logs and tests read the messages as
// they are. Characters above 127 are code page 437, as the original's text
// screen showed them, and go out as UTF-8.
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Crt.h"

namespace Crt {
namespace {

// Code page 437, 128..255, as Unicode.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// DOS colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey) to the ANSI colour of the same look.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint8_t attribute = 0x07;  // light grey on black, as after TextMode

bool Terminal() {
    static const bool is_terminal = isatty(STDOUT_FILENO) != 0;
    return is_terminal;
}

void Out(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void SetAttribute() {
    if (!Terminal()) return;
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
    char sgr[40];
    std::snprintf(sgr, sizeof sgr, "\x1b[0;%d;%d%sm", (fg & 8 ? 90 : 30) + kAnsiOf[fg & 7], 40 + kAnsiOf[bg],
                  (attribute & 0x80) ? ";5" : "");
    Out(sgr);
    std::fflush(stdout);
}

bool ValidUtf8WithMultibyte(std::string_view s) {
    bool multibyte = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if ((c & 0xF0) == 0xE0) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        for (std::size_t k = 1; k <= n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        multibyte = multibyte || n > 0;
        i += n + 1;
    }
    return multibyte;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The program's text is code page 437; text that already is UTF-8 (a
// message written in this port's own source) passes unchanged.
std::string ForTerminal(std::string_view text) {
    bool plain = true;
    for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80;
    if (plain || ValidUtf8WithMultibyte(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else AppendUtf8(out, kCp437High[b - 0x80]);
    }
    return out;
}

}  // namespace

void Reset() {
    CheckBreak = true;
    attribute = 0x07;
}

void TextMode(std::int16_t /*mode*/) {
    // 80 x 25 colour text is the terminal as it is: the mode resets the
    // colours and clears the screen.
    attribute = 0x07;
    if (!Terminal()) return;
    Out("\x1b[0m\x1b[2J\x1b[H");
    std::fflush(stdout);
}

void ClrScr() {
    if (!Terminal()) return;
    SetAttribute();  // the screen clears to the current background
    Out("\x1b[2J\x1b[H");
    std::fflush(stdout);
}

void GotoXY(std::uint8_t x, std::uint8_t y) {
    if (!Terminal() || x < 1 || x > 80 || y < 1 || y > 25) return;  // outside the screen: ignored, as Crt did
    char seq[16];
    std::snprintf(seq, sizeof seq, "\x1b[%u;%uH", static_cast<unsigned>(y), static_cast<unsigned>(x));
    Out(seq);
    std::fflush(stdout);
}

void TextColor(std::uint8_t colour) {
    attribute = static_cast<std::uint8_t>((attribute & 0x70) | (colour & 0x8F));
    SetAttribute();
}

void TextBackground(std::uint8_t colour) {
    attribute = static_cast<std::uint8_t>((attribute & 0x8F) | ((colour & 0x07) << 4));
    SetAttribute();
}

void Write(std::string_view text) {
    std::fflush(stderr);
    Out(ForTerminal(text));
    std::fflush(stdout);
}

void WriteLn(std::string_view text) {
    std::fflush(stderr);
    Out(ForTerminal(text));
    // A terminal in raw mode would not return the carriage on "\n".
    Out(Terminal() ? "\r\n" : "\n");
    std::fflush(stdout);
}

void ReadLn(std::string& line) {
    line.clear();
    if (isatty(STDIN_FILENO) == 0) return;  // nobody to type: an empty line at once
    std::fflush(stdout);
    // Read a line as the terminal's line editor gives it, whatever mode the
    // keyboard left the terminal in.
    termios saved{};
    const bool restore = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (restore) {
        termios cooked = saved;
        cooked.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
        cooked.c_iflag |= ICRNL;
        tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
    }
    char c;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        if (c != '\r') line += c;
    }
    if (restore) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace Crt
