// SPDX-License-Identifier: GPL-3.0-or-later
// WAVGIF: the browser's page, its two lists and the selection by keys and
// clicks. Playback is in WAVplay.cpp.
#include "media/WAVGIF.h"

#include <string>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "media/GIFvu.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace WAVGIF {

using namespace Varibl;

namespace {

constexpr std::array<std::int16_t, 5> ColumnX{0, 70, 188, 395, 503};  // left edges of columns 1..4
constexpr std::int16_t RowsPerColumn = 28;
constexpr std::int16_t MaxListed = 56;
constexpr std::int16_t DoubleClick_hundredths = 50;

std::int16_t RowTop(std::int16_t line) { return static_cast<std::int16_t>(55 + 10 * line); }

// Entries of a column: the first of a type holds up to 28, the second the rest.
std::int16_t EntriesIn(std::int16_t col) {
    const std::int16_t total = col <= 2 ? GIFRecNr : WAVRecNr;
    if (col % 2 == 1) return total < RowsPerColumn ? total : RowsPerColumn;
    return total > RowsPerColumn ? static_cast<std::int16_t>(total - RowsPerColumn) : std::int16_t{0};
}

// One entry's bar and name, on the whole screen: F6, F7 and the colour keys
// leave the waterfall's viewport behind them.
void DrawEntry(std::int16_t x, std::int16_t top, std::string_view name, std::uint16_t bar, std::uint16_t text) {
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetFillStyle(Graph::SolidFill, bar);
    Graph::Bar(x, top, static_cast<std::int16_t>(x + 53), static_cast<std::int16_t>(top + 8));
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(text);
    Graph::OutTextXY(static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(top - 2), name);
    Mouse::ShowMouse();
}

// Removes the last highlight, draws the one at ColNr, LineNr and remembers it.
void MoveHighlight() {
    DrawEntry(lastBarX, lastcurVpos, NameAt(lastCol, lastlineNr), NormBakGnd, NormTextColor);
    BarX = ColumnX[static_cast<std::size_t>(ColNr)];
    curVpos = RowTop(LineNr);
    DrawEntry(BarX, curVpos, NameAt(ColNr, LineNr), HiLiteColor, TextColor);
    lastCol = ColNr;
    lastlineNr = LineNr;
    lastBarX = BarX;
    lastcurVpos = curVpos;
}

void ToColumn(std::int16_t col) {
    ColNr = col;
    LineNr = 1;
    MoveHighlight();
}

void NextLine() {
    LineNr = static_cast<std::int16_t>(LineNr + 1);
    if (LineNr > RowsPerColumn || LineNr > EntriesIn(ColNr)) LineNr = 1;
    MoveHighlight();
}

void PreviousLine() {
    LineNr = static_cast<std::int16_t>(LineNr - 1);
    if (LineNr < 1) LineNr = RowsPerColumn;
    if (LineNr > EntriesIn(ColNr)) LineNr = EntriesIn(ColNr);
    if (LineNr < 1) LineNr = 1;  // a column emptied since it was highlighted
    MoveHighlight();
}

void ColumnRight() {
    if (ColNr == 1 && GIFRecNr > RowsPerColumn) ToColumn(2);
    else if (ColNr <= 2 && WAVRecNr > 0) ToColumn(3);
    else if (ColNr == 3 && WAVRecNr > RowsPerColumn) ToColumn(4);
}

void ColumnLeft() {
    if (ColNr == 2) ToColumn(1);
    else if (ColNr == 3 && GIFRecNr > RowsPerColumn) ToColumn(2);
    else if (ColNr == 3 && GIFRecNr > 0) ToColumn(1);
    else if (ColNr == 4) ToColumn(3);
}

// The list keys move the highlight only while the list is shown: during
// playback there is no list under them.
void ListMove(void (*move)()) {
    if (!GIFmode) move();
}

// An entry click in a column: taken above its depth, and only where a name
// is. A second column with no entries has its depth at the top: no clicks.
void ClickInColumn(std::int16_t col, std::int16_t y) {
    const std::int16_t total = col <= 2 ? GIFRecNr : WAVRecNr;
    if (col % 2 == 1) depth = static_cast<std::int16_t>(total > RowsPerColumn ? 345 : 65 + 10 * total);
    else depth = static_cast<std::int16_t>(65 + 10 * (total - RowsPerColumn));
    if (y >= depth) return;
    const auto line = static_cast<std::int16_t>((y - 65 + 9) / 10);  // rounded up
    if (line < 1 || line > EntriesIn(col)) return;
    ColNr = col;
    LineNr = line;
    MoveHighlight();
}

// Clock time in hundredths of a second within the hour, as the window counts it.
std::int32_t Hundredths() {
    std::uint16_t hour = 0, minute = 0, second = 0, sec100 = 0;
    Dos::GetTime(hour, minute, second, sec100);
    return minute * std::int32_t{6000} + second * std::int32_t{100} + sec100;
}

// One poll of the selection: a pending key goes to WhatKey. True for a
// click of the left button; the right button, or a leave request, sets abort.
bool PolledLeftClick() {
    if (Session::LeaveRequested()) {
        abort = true;
        return false;
    }
    Mouse::ReadMouse();
    if (Crt::KeyPressed()) WhatKey();
    if (!Mouse::MouseClicked) return false;
    Mouse::MouseClicked = false;
    if ((Mouse::MouseClickButton & Mouse::MouseRightButton) != 0) {
        abort = true;
        return false;
    }
    return true;
}

// After a click: a second click on the same entry within half a second
// opens it. A click elsewhere starts the window again from there.
void DoubleClickWindow() {
    std::int16_t col = ColNr, line = LineNr;
    std::int32_t start = Hundredths();
    for (;;) {
        std::int32_t elapsed = Hundredths() - start;
        if (elapsed < 0) elapsed += 360000;  // the hour turned
        if (elapsed > DoubleClick_hundredths || ch == 13 || abort) return;
        if (!PolledLeftClick()) continue;
        CkTheMouse();
        if (Mouse::ClickMouseY > 65 && ColNr == col && LineNr == line) {
            ch = 13;
            return;
        }
        col = ColNr;
        line = LineNr;
        start = Hundredths();
    }
}

// Waits for a key or a click; the key is read.
void WaitKeyOrClick() {
    Mouse::MouseClicked = false;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked || Crt::KeyPressed()) break;
    }
    Mouse::MouseClicked = false;
    while (Crt::KeyPressed()) Crt::ReadKey();
}

void ListFiles(std::string_view pattern, std::int16_t first_col, std::array<Rtl::PStr<8>, 57>& names,
               std::int16_t& count) {
    count = 0;
    Mouse::HideMouse();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(NormTextColor);
    Dos::SearchRec s;
    Dos::FindFirst(pattern, Dos::AnyFile, s);
    while (Dos::DosError == 0 && count < MaxListed) {
        const std::string_view full = s.Name.view();
        const Rtl::PStr<8> name = full.substr(0, full.find('.'));
        count = static_cast<std::int16_t>(count + 1);
        const std::int16_t col = count > RowsPerColumn ? static_cast<std::int16_t>(first_col + 1) : first_col;
        const std::int16_t line = count > RowsPerColumn ? static_cast<std::int16_t>(count - RowsPerColumn) : count;
        Graph::OutTextXY(static_cast<std::int16_t>(ColumnX[static_cast<std::size_t>(col)] + 4),
                         static_cast<std::int16_t>(RowTop(line) - 2), name);
        names[static_cast<std::size_t>(count)] = name;
        Dos::FindNext(s);
    }
    Mouse::ShowMouse();
}

void Text(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view s) {
    Graph::SetColor(colour);
    Graph::OutTextXY(x, y, s);
}

void ClearWholeScreen() {
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::ClearDevice();
    Mouse::ShowMouse();
}

}  // namespace

void WorkWavGif() {
    SetVariables();
    const std::int16_t level_on_entry = ColorLevel;
    first = true;
    abort = false;
    do {
        ReadGIFfile();
        ReadWAVfile();
        if (!first) {
            ColNr = lastCol;
            LineNr = lastlineNr;
            BarX = lastBarX;
            curVpos = lastcurVpos;
            DrawEntry(BarX, curVpos, NameAt(ColNr, LineNr), HiLiteColor, TextColor);
        }
        if (GIFRecNr + WAVRecNr > 0) {
            SelectFile();
            Mouse::SetMousePosition(485, 10);
            if (!abort) {
                if (ColNr <= 2) ViewGIFfile();
                else ViewWAVfile();
            }
        } else {
            Mouse::HideMouse();
            Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
            Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
            Text(119, 200, Graph::Blue, "No files found");
            Text(102, 210, Graph::Blue, "any key to continue...");
            Mouse::ShowMouse();
            abort = true;
            WaitKeyOrClick();
        }
        ClearWholeScreen();
        PageLayout();
    } while (!abort);
    FFTcum.fill(0);
    ClearWholeScreen();
    ColorLevel = level_on_entry;
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
}

void SetVariables() {
    HiLiteColor = Graph::Red;
    NormBakGnd = Graph::LightGray;
    TextColor = Graph::White;
    NormTextColor = Graph::Blue;
    ColNr = 1;
    LineNr = 1;
    lastlineNr = 1;
    BarX = 70;
    curVpos = 65;
    ClearWholeScreen();
    Mouse::SetMousePosition(320, 175);
    PageLayout();
}

void PageLayout() {
    Mouse::HideMouse();
    const std::int16_t mx = Graph::GetMaxX(), my = Graph::GetMaxY();
    MenuSt::MakeBar(0, 0, mx, 39, 1);
    MenuSt::MakeBar(0, 50, static_cast<std::int16_t>(mx / 2 - 5), 60, 2);
    MenuSt::MakeBar(static_cast<std::int16_t>(mx / 2 + 5), 50, mx, 60, 2);
    MenuSt::MakeBar(0, 63, static_cast<std::int16_t>(mx / 2 - 5), my, 0);
    MenuSt::MakeBar(static_cast<std::int16_t>(mx / 2 + 5), 63, mx, my, 0);
    Graph::SetViewPort(0, 0, mx, my, true);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Text(90, 52, Graph::White, "Picture (.GIF) files");
    Text(410, 52, Graph::White, "Audio (.WAV) files");
    Text(50, 7, Graph::LightGray, "With mouse or TAB key, highlight file of interest and press ");
    Text(526, 7, Graph::White, "<ENTER>");
    Text(52, 16, Graph::LightGray, "Use left/right arrow key with TAB to move between columns & pages.");
    Text(210, 25, Graph::LightGray, "Use ");
    Text(246, 25, Graph::White, "ESC");
    Text(270, 25, Graph::LightGray, " or Right Mouse Button to exit.");
    Mouse::ShowMouse();
}

// Case-insensitive: "*.GIF" finds the screen save's ".gif" too.
void ReadGIFfile() { ListFiles("*.GIF", 1, GIFarray, GIFRecNr); }

void ReadWAVfile() { ListFiles("*.WAV", 3, WAVarray, WAVRecNr); }

void SelectFile() {
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    ch = 0;
    abort = false;
    Mouse::ShowMouse();
    if (first) {
        ToColumn(GIFRecNr > 0 ? 1 : 3);
        first = false;
    }
    Mouse::MouseClicked = false;
    while (ch != 13 && !abort) {
        if (PolledLeftClick()) {
            CkTheMouse();
            DoubleClickWindow();
        }
    }
}

void WhatKey() {
    // An extended key leaves its scan code in ch, kept on purpose: "=" is
    // F3's 61 and Alt-D Space's 32 during playback, as they were.
    ch = Crt::ReadKey();
    if (ch == 0) {
        ch = Crt::ReadKey();
        switch (static_cast<std::uint8_t>(ch)) {
        case 0x0F: ListMove(PreviousLine); break;  // Shift-Tab
        case 0x4D: ListMove(ColumnRight); break;
        case 0x4B: ListMove(ColumnLeft); break;
        case 0x40: f::NextWindowFilter(); break;  // F6
        case 0x41: Integrate_2(1); break;         // F7
        case 0x5A: Integrate_2(2); break;         // Shift-F7
        default: break;                           // F3 leaves 61
        }
        return;
    }
    switch (ch) {
    case 9: ListMove(NextLine); break;
    case 27: abort = true; break;
    case '+': f::StepColorLevel(FFTUn::IncreaseColor); break;
    case '-': f::StepColorLevel(FFTUn::DecreaseColor); break;
    case 'A':
    case 'a': MenuSt::ColorMethodButton(); break;
    default: break;  // Enter leaves 13, Space 32
    }
}

void CkTheMouse() {
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    if (x >= 503 && x <= 580 && y >= 7 && y <= 14) {
        ch = 13;  // the "<ENTER>" label
    } else if (x >= 244 && x <= 269 && y >= 23 && y <= 33) {
        abort = true;  // the "ESC" label
    } else if (y > 65) {
        if (x >= 70 && x <= 123) ClickInColumn(1, y);
        else if (x >= 188 && x <= 241) ClickInColumn(2, y);
        else if (x >= 395 && x <= 448) ClickInColumn(3, y);
        else if (x >= 503 && x <= 580 && y >= 66 && y <= 345) ClickInColumn(4, y);
    }
}

void Integrate_2(std::int16_t direction) {
    IntegLimit = static_cast<std::int16_t>(direction == 1 ? IntegLimit + 1 : IntegLimit - 1);
    // The browser's own bound; the run screen allows up to 999.
    if (IntegLimit > 64) IntegLimit = 64;
    if (IntegLimit < 1) IntegLimit = 1;
    Mouse::HideMouse();
    Graph::SetViewPort(410, 32, 431, 40, true);
    Graph::ClearViewPort();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(1, -1, "(" + Rtl::Str(IntegLimit) + ")");
    MenuSt::setdatawindow();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Mouse::ShowMouse();
}

Rtl::PStr<8> NameAt(std::int16_t col, std::int16_t line) {
    const std::size_t entry = static_cast<std::size_t>(col % 2 == 1 ? line : line + RowsPerColumn);
    return col <= 2 ? GIFarray[entry] : WAVarray[entry];
}

void ViewGIFfile() {
    thefile = NameAt(ColNr, LineNr);
    GIFvu::ViewGif(thefile + ".GIF");
}

}  // namespace WAVGIF
