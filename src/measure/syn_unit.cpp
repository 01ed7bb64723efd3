// SPDX-License-Identifier: GPL-3.0-or-later
// syn_unit: the gate's counters and its set-up window.
#include "measure/syn_unit.h"

#include <string>

#include "display/MenuSt.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace syn_unit {

using namespace Varibl;

namespace {

// A sunken box: white outline, black shadow along its top and left inside,
// then the face. The boxes of the window differ by a pixel here and there,
// so each gives all its corners.
struct Box {
    std::int16_t x1, y1, x2, y2;      // outline
    std::int16_t sx, sy, sx2, sy2;    // shadow: (sx, sy)-(sx2, sy) and (sx, sy)-(sx, sy2)
    std::int16_t fx1, fy1, fx2, fy2;  // face
    std::uint16_t face;
};

void DrawBox(const Box& b) {
    Graph::SetColor(Graph::White);
    Graph::Rectangle(b.x1, b.y1, b.x2, b.y2);
    Graph::SetColor(Graph::Black);
    Graph::Line(b.sx, b.sy, b.sx2, b.sy);
    Graph::Line(b.sx, b.sy, b.sx, b.sy2);
    Graph::SetFillStyle(Graph::SolidFill, b.face);
    Graph::Bar(b.fx1, b.fy1, b.fx2, b.fy2);
}

void Caption(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view text) {
    Graph::SetColor(colour);
    Graph::OutTextXY(x, y, text);
}

// A count as the window first shows it: "?" while it is not set.
std::string CountText(std::int16_t count) { return count <= 0 ? std::string("?") : Rtl::Str(count); }

// Text that is not a whole number gives 0 (Val leaves 0 then).
std::int16_t Count(std::string_view text) {
    std::int16_t value = 0, code = 0;
    Rtl::Val(text, value, code);
    return value;
}

Rtl::PStr<5>& FocusedString() { return lftwindo ? openstr : closestr; }

void DrawWindow() {
    Graph::SetColor(Graph::White);
    Graph::Rectangle(0, 0, 120, 101);
    Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
    Graph::Bar(1, 1, 119, 100);

    DrawBox({7, 5, 113, 18, 8, 6, 112, 17, 9, 7, 112, 17, Graph::Cyan});
    Caption(60, 10, Graph::Blue, "Synchronous Setup");
    DrawBox({7, 24, 113, 37, 8, 25, 112, 36, 9, 26, 112, 36, Graph::LightGray});
    Caption(60, 29, Graph::Blue, " Open    Closed");

    DrawBox({7, 38, 60, 54, 8, 39, 59, 53, 9, 40, 59, 53, Graph::Blue});
    Caption(32, 45, Graph::White, CountText(openval));
    FocusRect();
    DrawBox({61, 38, 113, 54, 61, 39, 112, 53, 61, 40, 111, 53, Graph::Blue});
    Caption(87, 45, Graph::White, CountText(closeval));

    DrawBox({7, 77, 113, 97, 8, 78, 112, 96, 9, 79, 112, 95, Graph::LightGray});
    Graph::SetColor(Graph::White);
    Graph::Line(60, 77, 60, 97);
    Graph::SetColor(Graph::Black);
    Graph::Line(61, 79, 61, 96);
    Caption(60, 87, Graph::Blue, "  OK     Clr All");

    Graph::SetColor(Graph::White);
    Graph::Line(59, 38, 59, 54);
    Graph::SetColor(Graph::Black);
    Graph::Line(60, 39, 60, 53);

    DrawBox({7, 55, 113, 76, 8, 56, 112, 75, 9, 57, 112, 75, Graph::Cyan});
    Caption(60, 60, Graph::White, "Half sec intervals");
    Caption(60, 68, Graph::White, "( No lead zeros )");
}

}  // namespace

void ResetState() { state = {}; }

bool ckDelayWindow() {
    if (openval < 1 || closeval < 1) {
        DelayGateOpen = true;
        return true;
    }
    bool result = true;
    if (opengate > -1) opengate = static_cast<std::int16_t>(opengate - 1);
    if (opengate == -1) {
        if (closegate > 0) closegate = static_cast<std::int16_t>(closegate - 1);
        result = false;
    }
    // The reload comes on the last closed block, so the next one opens.
    if (closegate == 0) {
        opengate = openval;
        closegate = closeval;
    }
    return result;
}

void Process() {
    Graph::TextSettingsType settings{};
    Graph::GetTextSettings(settings);
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Rtl::HeapBlock p1(Graph::ImageSize(0, 0, 120, 101));
    Graph::GetImage(0, 0, 120, 101, p1.data());
    Graph::SetViewPort(0, 0, 140, 81, false);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    lftwindo = true;
    DrawWindow();
    Mouse::ShowMouse();

    done = false;
    while (!done) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) WhatMouseArea();
        if (Crt::KeyPressed() || Session::LeaveRequested()) WhatKey();
    }

    openval = Count(openstr);
    closeval = Count(closestr);
    Mouse::HideMouse();
    Graph::PutImage(0, 0, p1.data(), Graph::NormalPut);
    p1.Free();
    Mouse::ShowMouse();
    SetUpDelayWindow();
    if (openval < 1 || closeval < 1) DelayGateOpen = true;
    // The run screen's drawing goes on in the waterfall with its own text style.
    MenuSt::setdatawindow();
    Graph::SetTextJustify(settings.Horiz, settings.Vert);
    Graph::SetTextStyle(settings.Font, settings.Direction, settings.CharSize);
}

void SetUpDelayWindow() {
    opengate = openval;
    closegate = closeval;
    openstr = Rtl::Str(openval);
    closestr = Rtl::Str(closeval);
}

void WriteVal() {
    Mouse::HideMouse();
    Graph::SetFillStyle(Graph::SolidFill, Graph::Blue);
    Graph::Bar(9, 40, 58, 53);
    Graph::Bar(61, 40, 111, 53);
    // In the colour last set, kept on purpose: white until the first focus
    // frame has been drawn, yellow from then on.
    Graph::OutTextXY(32, 45, openstr);
    Graph::OutTextXY(87, 45, closestr);
    FocusRect();
    Mouse::ShowMouse();
}

void FocusRect() {
    Graph::SetColor(Graph::Yellow);
    Graph::SetLineStyle(Graph::DottedLn, 0, Graph::NormWidth);
    if (lftwindo) Graph::Rectangle(9, 40, 58, 53);
    else Graph::Rectangle(61, 40, 111, 53);
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
}

void WhatMouseArea() {
    Mouse::MouseClicked = false;
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    if (y >= 38 && y <= 54) {
        if (x >= 0 && x <= 59) {
            lftwindo = true;
            WriteVal();
        } else if (x >= 62 && x <= 112) {
            lftwindo = false;
            WriteVal();
        }
    } else if (y >= 77 && y <= 97) {
        if (x >= 9 && x <= 60) {
            done = true;
        } else if (x >= 62 && x <= 111) {
            openstr = "";
            closestr = "";
            done = true;
        }
    }
}

void WhatKey() {
    // A leave request reads as Esc, the window's own way out.
    char key = Session::KeyOrLeave() ? Crt::ReadKey() : 27;
    // An extended key counts by its scan code, kept on purpose: Alt-B (0x30)
    // types a "0" and Alt-C (0x2E) a ".".
    if (key == 0) key = Crt::ReadKey();
    switch (key) {
    case 27:
        openstr = "";
        closestr = "";
        done = true;
        break;
    case 13: done = true; break;
    case 9:
        lftwindo = !lftwindo;
        WriteVal();
        break;
    case 8: {
        Rtl::PStr<5>& s = FocusedString();
        if (!s.empty()) s.SetLength(s.Length() - 1);
        WriteVal();
        FocusRect();
        break;
    }
    default:
        if (key == '.' || (key >= '0' && key <= '9')) {
            Rtl::PStr<5>& s = FocusedString();
            s = s + std::string(1, key);  // a sixth character is cut off
            if (!s.empty() && s[1] == '0') s = std::string(s.view().substr(1));
            (lftwindo ? openval : closeval) = Count(s);
            WriteVal();
            FocusRect();
        }
        break;
    }
}

}  // namespace syn_unit
