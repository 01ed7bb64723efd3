// SPDX-License-Identifier: GPL-3.0-or-later
// Crt: the text screen. With a backend that shows the machine's own text
// screen (the terminal backend) every operation goes to its cells. Else the
// screen is the terminal itself: the operations become ANSI sequences, and
// when standard output is not a terminal only the text itself goes out, so
// logs and tests read the messages as they are. Characters above 127 are
// code page 437, as the original's text screen showed them, and go out as
// UTF-8.
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Crt.h"
#include "platform/text/Cp437.h"
#include "platform/text/TextScreen.h"

namespace Crt {
namespace {

// DOS colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey) to the ANSI colour of the same look.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint8_t attribute = 0x07;  // light grey on black, as after TextMode

bool Terminal() {
    static const bool is_terminal = isatty(STDOUT_FILENO) != 0;
    return is_terminal;
}

void Out(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void SetAttribute() {
    if (TextScreen::Active() || !Terminal()) return;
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
        else Cp437::AppendUtf8(out, Cp437::ToUnicode(b));
    }
    return out;
}

}  // namespace

void Reset() {
    CheckBreak = true;
    attribute = 0x07;
    TextScreen::Reset();
}

void TextMode(std::int16_t /*mode*/) {
    // 80 x 25 colour text is the terminal as it is: the mode resets the
    // colours and clears the screen.
    attribute = 0x07;
    if (TextScreen::Active()) {
        TextScreen::SetWindow(1, 1, TextScreen::kColumns, TextScreen::kRows);
        TextScreen::Clear(attribute);
        return;
    }
    if (!Terminal()) return;
    Out("\x1b[0m\x1b[2J\x1b[H");
    std::fflush(stdout);
}

void ClrScr() {
    if (TextScreen::Active()) return TextScreen::Clear(attribute);
    if (!Terminal()) return;
    SetAttribute();  // the screen clears to the current background
    Out("\x1b[2J\x1b[H");
    std::fflush(stdout);
}

void Window(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
    TextScreen::SetWindow(x1, y1, x2, y2);
}

void GotoXY(std::uint8_t x, std::uint8_t y) {
    if (TextScreen::Active()) return TextScreen::GotoXY(x, y);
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
    if (TextScreen::Active()) return TextScreen::Write(text, attribute);
    std::fflush(stderr);
    Out(ForTerminal(text));
    std::fflush(stdout);
}

void WriteLn(std::string_view text) {
    if (TextScreen::Active()) {
        TextScreen::Write(text, attribute);
        return TextScreen::Write("\r\n", attribute);
    }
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
