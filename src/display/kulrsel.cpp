// SPDX-License-Identifier: GPL-3.0-or-later
// kulrsel: the palette strip, the preview and the field list of the Az/El
// panel's colours, and the interaction that changes them.
#include "display/kulrsel.h"

#include <array>
#include <string>
#include <string_view>

#include "config/Config.h"
#include "display/MenuSt.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace kulrsel {

using namespace Varibl;

namespace {

constexpr std::array<std::string_view, 5> kItems{"", "Background", "Data", "Header", "Done"};

bool Within(std::int16_t v, std::int16_t lo, std::int16_t hi) { return v >= lo && v <= hi; }

// The help button beside the panel, by the x given and the click's y.
bool OnHelpButton(std::int16_t x) { return Within(x, 483, 511) && Within(Mouse::ClickMouseY, 250, 267); }

// The item whose text covers row y: the first choice wants the text's own
// rows, three pixels below the item's top.
std::int16_t ItemOnRow(std::int16_t y) {
    for (std::int16_t item = 1; item <= 4; ++item) {
        const std::int16_t top = static_cast<std::int16_t>(173 + 10 * item);
        if (Within(y, top, static_cast<std::int16_t>(top + 6))) return item;
    }
    return 0;
}

void ListStyle() {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetViewPort(405, 180, Graph::GetMaxX(), Graph::GetMaxY(), false);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

void WaitForClickOrKey() {
    do Mouse::ReadMouse();
    while (!Mouse::MouseClicked && !Crt::KeyPressed() && !Session::LeaveRequested());
}

// The arrow above CUST as this panel draws it back: filled light grey,
// shaded in black.
void LightArrow() {
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetColor(Graph::LightGray);
    Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
    Graph::FillPoly(static_cast<std::uint16_t>(Config::CustArrow.size()), Config::CustArrow.data());
    Graph::SetColor(Graph::Black);
    Graph::Line(453, 229, 459, 235);
    Graph::Line(456, 236, 456, 245);
}

}  // namespace

void ResetState() { state = {}; }

void CustomizeDisplay() {
    ColorLine();
    MakeAzElFrame();
    WhatField();
    done = false;
}

void startCustomize() {
    Mouse::ShowMouse();
    Mouse::MouseClicked = false;
    WaitForClickOrKey();
    Mowse = Mouse::MouseClicked;
    Key = !Mowse;
    if (Session::LeaveRequested()) done = true;  // a leave request ends the panel as Done does
    else if (Mowse) ServiceClick();
    else MakeKeyChoice();

    while (!done) {
        whatkulur();
        if (NewField) {
            WhatField();
            HiliteNewField();
        } else {
            ChangeField();
        }
    }

    // Done stays lit for a second, so the operator sees it was taken.
    Mouse::HideMouse();
    WhatField();
    HiliteNewField();
    Crt::Delay(1000);
    WhatField();
    Mouse::ShowMouse();
    done = false;
}

void ColorLine() {
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    for (std::int16_t k = 0; k <= 15; ++k) {
        Graph::SetColor(static_cast<std::uint16_t>(k));
        Graph::SetFillStyle(Graph::SolidFill, static_cast<std::uint16_t>(k));
        // Each square's right column is the next one's left: k + 1 paints over it.
        Graph::Bar(static_cast<std::int16_t>(320 + 15 * k), 155, static_cast<std::int16_t>(335 + 15 * k), 170);
    }
    Graph::SetColor(Graph::White);
    Graph::Rectangle(319, 154, 560, 170);
    Mouse::ShowMouse();
}

void MakeAzElFrame() {
    Mouse::HideMouse();
    Graph::SetViewPort(500, 180, 550, 205, true);
    Graph::ClearViewPort();
    Graph::SetColor(Graph::DarkGray);
    Graph::Rectangle(0, 0, 36, 24);
    Graph::SetViewPort(501, 181, 549, 204, true);
    Graph::SetFillStyle(Graph::SolidFill, static_cast<std::uint16_t>(bkulr));
    Graph::Bar(0, 0, 34, 22);
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(static_cast<std::uint16_t>(ltrkulr));
    Graph::OutTextXY(17, 1, "az");
    Graph::SetColor(static_cast<std::uint16_t>(datkulr));
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::OutTextXY(18, 12, "88");
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Mouse::ShowMouse();
}

void WhatField() {
    Mouse::HideMouse();
    MenuSt::MakeBar(405, 180, 470, 225, 0);
    ListStyle();
    Graph::SetColor(Graph::Black);
    for (std::int16_t item = 1; item <= 4; ++item)
        Graph::OutTextXY(3, static_cast<std::int16_t>(10 * (item - 1)), kItems[static_cast<std::size_t>(item)]);
    Mouse::ShowMouse();
}

void HiliteNewField() {
    if (!Within(tn, 1, 4)) return;
    Mouse::HideMouse();
    ListStyle();
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(3, static_cast<std::int16_t>(10 * (tn - 1)), kItems[static_cast<std::size_t>(tn)]);
    Graph::SetColor(Graph::Black);
    Mouse::ShowMouse();
}

void ServiceClick() {
    // The pointer's column and the last click's row: kept on purpose, a click
    // on an item's row elsewhere chooses it once the pointer moves over the list.
    std::int16_t item = 0;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked && OnHelpButton(Mouse::ClickMouseX)) ReadHelpLine(17);
        item = ItemOnRow(Mouse::ClickMouseY);
        if (item != 0 && Within(Mouse::MouseX, 405, 470)) break;
    }
    tn = item;
    WhatField();
    HiliteNewField();
    Mouse::MouseClicked = false;
    if (tn == 4) {
        Crt::Delay(500);
        WhatField();
        done = true;
    }
}

void MakeKeyChoice() {
    WhatField();
    tn = 1;
    HiliteNewField();
    char ch = 0;
    do {
        ch = Session::KeyOrLeave() ? Crt::ReadKey() : 13;
        if (ch == 0) ch = Crt::ReadKey();
        // By the code alone: "H" and "P" move the highlight as Up and Down do.
        if (ch == 72) {
            tn = static_cast<std::int16_t>(tn - 1);
            if (tn == 0) tn = 4;
        } else if (ch == 80) {
            tn = static_cast<std::int16_t>(tn + 1);
            if (tn > 4) tn = 1;
        }
        WhatField();
        HiliteNewField();
    } while (ch != 13);
    if (tn == 4) done = true;
}

void whatkulur() {
    NewField = false;
    Mouse::MouseClicked = false;
    Graph::SetViewPort(319, 154, 560, 270, true);
    Mouse::SetMouseArea(319, 154, 560, 270);
    for (;;) {
        if (Session::LeaveRequested()) {
            NewField = true;  // no colour taken
            done = true;
            break;
        }
        Mouse::ReadMouse();
        if (!Mouse::MouseClicked) continue;
        const std::int16_t x = Mouse::MouseX, y = Mouse::MouseY;
        if (Within(y, 155, 170) && Within(x, 320, 559)) {
            selkulr = static_cast<std::int16_t>((x - 320) / 15);
        } else if (Within(y, 180, 219) && Within(x, 405, 470)) {
            NewFieldChange();
        } else if (OnHelpButton(x)) {
            ReadHelpLine(17);  // clears the click; the wait goes on
            continue;
        }
        // Anywhere else counts as a colour click with the colour unchanged.
        break;
    }
    Mouse::MouseClicked = false;
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
}

void NewFieldChange() {
    const std::int16_t y = Mouse::MouseY;
    if (Within(y, 180, 219)) tn = static_cast<std::int16_t>((y - 180) / 10 + 1);
    if (tn == 4) done = true;
    NewField = true;
}

void ChangeField() {
    switch (tn) {
    case 1: bkulr = selkulr; break;
    case 2: datkulr = selkulr; break;
    case 3: ltrkulr = selkulr; break;
    default: break;
    }
    MakeAzElFrame();
}

void ReadHelpLine(std::int16_t WP) {
    // Asked first so that without help the pointer stays where it is.
    std::array<std::string, 3> rows;
    if (!Config::ReadHelpRows(WP, rows)) {
        Mouse::ShowMouse();
        Mouse::MouseClicked = false;
        return;
    }
    // The pointer goes just below the box, off its text.
    Mouse::HideMouse();
    Mouse::SetMousePosition(505, 281);
    Mouse::ShowMouse();
    Config::ShowHelpRows(rows);

    // The setup page's viewer puts back a grey CUST and its own arrow.
    Mouse::HideMouse();
    if (kulrmode) Config::InversePersButton();
    LightArrow();
    Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::White);
    Mouse::ShowMouse();
    Mouse::MouseClicked = false;
}

}  // namespace kulrsel
