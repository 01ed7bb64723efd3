// SPDX-License-Identifier: GPL-3.0-or-later
// Usage: korvel_fontdemo OUT.png [SCALE]: both fonts at every size the run screen uses, and header captions, enlarged
// SCALE times.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "platform/graph/Screen.h"

namespace {

using namespace Graph;

// Draws a sample sheet on one graphics screen and saves it as a PNG. main starts graphics, then
// lays out the character sets, the captions and the buttons from top to bottom, each placed from
// the row DrawCharacterSets returns. The drawing functions share Graph's current colour, font,
// justification and viewport, so their order matters. WriteEnlarged copies the screen's pixels and
// must run before CloseGraph.
struct FontSize {
    std::uint16_t font, size;
};

constexpr FontSize kSizesUsed[] = {{DefaultFont, 0}, {DefaultFont, 1}, {SmallFont, 3}, {SmallFont, 4}, {SmallFont, 6}};

std::string Printable(int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) text += static_cast<char>(c);
    return text;
}

// Leaves the viewport on the button, so the caller's caption coordinates count from its top left
// corner. Both edges are drawn: w = 15 covers 16 columns.
void Button(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    SetViewPort(x, y, x + w, y + h, false);
    SetFillStyle(SolidFill, LightGray);
    Bar(0, 0, w, h);
    SetColor(White);
    Rectangle(0, 0, w, h);
    // Dark lines just inside the right and bottom edges make the button look raised.
    SetColor(DarkGray);
    Line(w - 1, 1, w - 1, h - 1);
    Line(1, h - 1, w - 1, h - 1);
}

// Returns the first row below what it drew.
int DrawCharacterSets() {
    SetTextJustify(LeftText, TopText);
    SetColor(White);
    int y = 2;
    for (const FontSize fs : kSizesUsed) {
        SetTextStyle(fs.font, HorizDir, fs.size);
        // Split the character set where a line would run off the screen.
        const std::string all = Printable(33, 126);
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.size();
            while (TextWidth(all.substr(start, end - start)) > 630) --end;
            OutTextXY(4, static_cast<std::int16_t>(y), all.substr(start, end - start));
            y += TextHeight("") + 4;
            start = end;
        }
    }
    return y;
}

// Run-screen captions in the small font, rows as the header puts them.
void DrawCaptions(int top) {
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(LightGray);
    const char* pairs[][2] = {{"Setup", "& Help"}, {"Playback", "& Filter"}, {"Smooth", "Hamming"},
                              {"Integ", "(20)"},   {"Zoom", "Out"},          {"Color", "Level"}};
    // The bound must match the number of pairs. Columns are 51 pixels apart, so the third caption
    // starts at 4 + 102 = 106.
    for (int i = 0; i < 6; ++i) {
        OutTextXY(static_cast<std::int16_t>(4 + 51 * i), static_cast<std::int16_t>(top), pairs[i][0]);
        OutTextXY(static_cast<std::int16_t>(4 + 51 * i), static_cast<std::int16_t>(top + 8), pairs[i][1]);
    }
    OutTextXY(320, static_cast<std::int16_t>(top - 3), "Max Freq:");
    OutTextXY(320, static_cast<std::int16_t>(top + 7), "CPU Time:");
    const char* menu[] = {"Find", "Record", "ClrScr", "Exit", "Auto"};
    for (int i = 0; i < 5; ++i) OutTextXY(400, static_cast<std::int16_t>(top + 9 * i), menu[i]);
    OutTextXY(460, static_cast<std::int16_t>(top + 20), "S/N");
    // The equals sign is drawn one size smaller, then size 4 is set again for the text that
    // follows.
    SetTextStyle(SmallFont, HorizDir, 3);
    OutTextXY(460 + 19, static_cast<std::int16_t>(top + 20), "=");
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(Yellow);
    OutTextXY(460, static_cast<std::int16_t>(top), "0.3 0.5 1.5 2.7");
}

// Function-key buttons with their centred captions, and the store button.
void DrawButtons(int top) {
    // Each pass sets colour, font and justification again, because Button changes the colour and
    // the caption needs centring.
    for (int i = 0; i < 8; ++i) {
        Button(static_cast<std::int16_t>(10 + 49 * i), static_cast<std::int16_t>(top), 15, 11);
        SetColor(Black);
        SetTextStyle(SmallFont, HorizDir, 4);
        SetTextJustify(CenterText, CenterText);
        // With centred justification this is the middle of the text, near the middle of a 15 by 11
        // button.
        OutTextXY(7, 4, "F" + std::to_string(i + 1));
    }
    Button(420, static_cast<std::int16_t>(top), 15, 11);
    SetColor(Red);
    SetTextStyle(DefaultFont, HorizDir, 0);
    // Back to top left justification, so the two letters are placed by their corners.
    SetTextJustify(LeftText, TopText);
    OutTextXY(2, 2, "L");
    OutTextXY(7, 2, "T");
    // The last Button left its own small viewport; this brings back the whole screen.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

bool WriteEnlarged(const std::string& path, int scale) {
    const int w = Screen::Width(), h = Screen::Height();
    std::vector<std::uint8_t> big(static_cast<std::size_t>(w * scale) * static_cast<std::size_t>(h * scale));
    // Each screen pixel becomes a block of scale by scale: at scale 3, output columns 6 to 8 all
    // divide down to column 2.
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            big[static_cast<std::size_t>(y) * static_cast<std::size_t>(w * scale) + static_cast<std::size_t>(x)] =
                Screen::VisualPixels()[(y / scale) * w + x / scale];
    return Screen::WritePng(path, big.data(), w * scale, h * scale);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0, which the range check below turns away.
    const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: korvel_fontdemo OUT.png [SCALE 1-8]\n");
        return 2;
    }
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    // Both results are needed: graphics must be running, and the small font must have registered
    // under the number the drawing code uses.
    if (GraphResult() != grOk || RegisterBGIfont(SmallFontData()) != SmallFont) {
        std::fprintf(stderr, "korvel_fontdemo: no graphics\n");
        return 1;
    }
    const int y = DrawCharacterSets();
    DrawCaptions(y + 6);
    // The lowest caption starts 36 rows below the captions' top, at y + 42, so the buttons at y +
    // 56 leave room for it.
    DrawButtons(y + 56);
    const bool written = WriteEnlarged(argv[1], scale);
    // Closed before the result is looked at, so graphics end whether or not the file was written.
    CloseGraph();
    if (!written) {
        std::fprintf(stderr, "korvel_fontdemo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
