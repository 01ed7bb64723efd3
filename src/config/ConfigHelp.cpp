// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the help rows of KVL.HLP and the setup menu's help box.
#include <string_view>

#include "config/Config.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"

namespace Config {

namespace {

constexpr std::size_t HelpRowLength = 45;

// The text before the first "|" (empty when there is none) and the text
// after it (the whole text when there is none).
void SplitAtBar(std::string_view text, std::string_view& before, std::string_view& after) {
    const std::size_t bar = text.find('|');
    before = bar == std::string_view::npos ? std::string_view{} : text.substr(0, bar);
    after = bar == std::string_view::npos ? text : text.substr(bar + 1);
}

// KVL.HLP of the current directory, else the one beside the program.
bool OpenHelpFile(Rtl::TextFile& f) {
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;
    Rtl::Assign(f, "KVL.HLP");
    Rtl::Reset(f);
    bool open = Rtl::IOResult() == 0;
    const std::string program = Rtl::ParamStr(0);
    const std::size_t slash = program.rfind('\\');
    if (!open && slash != std::string::npos) {
        Rtl::Assign(f, program.substr(0, slash + 1) + "KVL.HLP");
        Rtl::Reset(f);
        open = Rtl::IOResult() == 0;
    }
    Rtl::IOCheck = checking;
    return open;
}

// Waits for a click or a key; the key is read and dropped, both codes of
// an extended one.
void WaitKeyOrClick() {
    Mouse::MouseClicked = false;
    Mouse::ShowMouse();
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) return;
        if (Crt::KeyPressed()) {
            if (Crt::ReadKey() == 0) Crt::ReadKey();
            return;
        }
    }
}

}  // namespace

bool ReadHelpRows(std::int16_t field, std::array<std::string, 3>& rows) {
    rows = {};
    Rtl::TextFile f;
    if (!OpenHelpFile(f)) return false;
    // A string of the run time's default length: a longer line is cut at 255.
    Rtl::PStr<255> line;
    for (std::int16_t i = 1; i <= field; ++i) Rtl::ReadLn(f, line);
    Rtl::Close(f);
    std::string_view row1, rest, row2, row3;
    SplitAtBar(line.view(), row1, rest);
    SplitAtBar(rest, row2, row3);
    rows[0] = row1.substr(0, HelpRowLength);
    rows[1] = row2.substr(0, HelpRowLength);
    rows[2] = row3.substr(0, HelpRowLength);
    return true;
}

void DrawHelpBox(const std::array<std::string, 3>& rows) {
    Graph::SetViewPort(320, 235, 639, 280, false);
    Graph::ClearViewPort();
    Graph::SetColor(Graph::Yellow);
    Graph::Rectangle(0, 0, 280, 45);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::LightCyan);
    for (std::size_t row = 0; row < rows.size(); ++row)
        Graph::OutTextXY(10, static_cast<std::int16_t>(1 + 10 * row), rows[row]);
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(10, 31, "  ( continue with any key or mouse click )");
}

void ReadHelpLine(std::int16_t field) {
    std::array<std::string, 3> rows;
    if (!ReadHelpRows(field, rows)) {
        Mouse::ShowMouse();
        return;
    }
    ShowHelpRows(rows);
}

void ShowHelpRows(const std::array<std::string, 3>& rows) {
    Mouse::HideMouse();
    DrawHelpBox(rows);
    WaitKeyOrClick();
    Mouse::HideMouse();
    Graph::SetViewPort(320, 235, 639, 280, false);
    Graph::ClearViewPort();
    MakeArrow();
    MenuButtons();
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetColor(Graph::White);
    Mouse::ShowMouse();
}

}  // namespace Config
