// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the setup menu from F1 to the save question: the field loop, the
// editing of one field, the mouse zones of the page and the two levels.
#include <string_view>
#include <tuple>

#include "astro/mylatlon.h"
#include "config/Config.h"
#include "display/kulrsel.h"
#include "engine/FFTUn.h"
#include "engine/WinRol.h"
#include "engine/longterm.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "platform/Speaker.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace Config {

using namespace Varibl;

namespace {

bool Within(std::int16_t v, std::int16_t lo, std::int16_t hi) { return v >= lo && v <= hi; }

// Draws with the pointer hidden, and the page's text style after.
template <typename Draw>
void Drawn(Draw draw) {
    // The pointer stays hidden until drawing and the resets are over. Because the full-screen
    // viewport comes back here, draw may leave a smaller one behind.
    Mouse::HideMouse();
    draw();
    FullScreen();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Mouse::ShowMouse();
}

// Field 18 shown as the one being edited, with the tab `ra` selected or not.
void ShowValueWindow() {
    Drawn([] {
        TrackWindowActiveBars();
        HighLightValWindow();
    });
}

// The field rows of the x range 171-260, from field 13 down to field 12.
std::int16_t FieldOfRow(std::int16_t y) {
    // Rows lie 20 pixels apart and take clicks over 9 of them. A click at y 150 falls in 148 to
    // 156 and gives field 4, while y 140 lies in a gap and gives 0, meaning no field.
    constexpr std::int16_t fields[] = {13, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (std::int16_t i = 0; i < 10; ++i) {
        const auto top = static_cast<std::int16_t>(128 + 20 * i);
        if (Within(y, top, static_cast<std::int16_t>(top + 8))) return fields[i];
    }
    return 0;
}

// CUST: the colour customisation with the button shown pressed.
void Customize() {
    Drawn(InversePersButton);
    kulrsel::startCustomize();
    // The texts are renewed from the numbers because FilterCk9 tests the texts before
    // SaveConfigData rebuilds them.
    kulrP[1] = Rtl::Str(bkulr);
    kulrP[2] = Rtl::Str(datkulr);
    kulrP[3] = Rtl::Str(ltrkulr);
    Drawn(NormalPersButton);
}

// The page drawn again with the texts being edited, after a warning box
// and the save box covered part of it.
void RedrawPage() {
    Drawn([] {
        FullScreen();
        Graph::ClearViewPort();
        PageLayout();
        for (std::int16_t lo = 1; lo <= 13; ++lo) graybar(lo);
        BiasLvl();
        IntegrationLvl();
        FullScreen();
        RADECSetup();
        kulrsel::CustomizeDisplay();
    });
}

// The short tone of a refused action.
void Beep() {
    Speaker::Sound(440);
    Crt::Delay(200);
    Speaker::NoSound();
}

// A Yes or No button of the save question.
void AnswerButton(std::int16_t x1, std::string_view caption) {
    // The size is fixed at 29 by 14 pixels. YesOrNo repeats these bounds as click zones, so moving
    // a button means changing them there as well.
    MakeBar(x1, 252, static_cast<std::int16_t>(x1 + 28), 265, 0);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(14, 7, caption);
}

}  // namespace

void ResetState() { state = {}; }

// ---------------------------------------------------------------- the command

void ConfigSetUp() {
    longterm::EndGroup();  // before the menu draws over the waterfall
    ConfigSetupPerformed = true;
    FFTUn::CutOffDMA();
    Graph::TextSettingsType saved{};
    Graph::GetTextSettings(saved);
    WorkSysConfig();
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
    WinRol::ClearScreen_s();
    if (unsaved) {
        f::ApplyConfigLines(*unsaved);  // not written: the run keeps the edits
        unsaved.reset();
    } else {
        f::LoadConfigData();
    }
    Mouse::ShowMouse();
    FFTUn::SetUpDMA();
    FFTcum.fill(0);
    ConfigSetupPerformed = false;
}

void WorkSysConfig() {
    Mouse::HideMouse();
    oldIntegLimit = IntegLimit;
    KeepRunningSettings();
    FullScreen();
    Graph::ClearViewPort();
    done = false;
    Char13 = false;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = "          ";
    PageLayout();
    LoadConfigData();
    std::int16_t code = 0;
    Rtl::Val(kulrP[1].view(), bkulr, code);
    Rtl::Val(kulrP[2].view(), datkulr, code);
    Rtl::Val(kulrP[3].view(), ltrkulr, code);
    oldbkulr = bkulr;
    olddatkulr = datkulr;
    oldltrkulr = ltrkulr;
    RADECSetup();
    kulrsel::CustomizeDisplay();
    Mouse::ShowMouse();
    stepthruwindows();
    // A value that fails its check is not written over a good one: back to its field.
    while (!SaveQuestion()) {
        done = false;
        Char13 = false;
        const std::int16_t bad = BadField();
        stepthruwindows(bad == ColoursField ? 1 : bad);
    }
}

// ---------------------------------------------------------------- the field loop

std::int16_t incWP(std::int16_t field) {
    if (field == 13) return 18;
    if (field == 18) return 1;
    return static_cast<std::int16_t>(field + 1);
}

std::int16_t decWP(std::int16_t field) {
    if (field == 1) return 18;
    if (field == 18) return 13;
    return static_cast<std::int16_t>(field - 1);
}

void stepthruwindows(std::int16_t first) {
    WP = first;
    std::int16_t previous = first;
    do {
        Drawn([previous] {
            if (previous == 18) {
                TrackWindowActiveBarsDim();
                UnHighLightValWindow();
            } else {
                graybar(previous);
            }
            if (WP == 18) {
                TrackWindowActiveBars();
                HighLightValWindow();
            } else {
                RedFirstBar(WP);
            }
        });
        bool mousklikd = false;
        std::int16_t MouseWP = WP;
        const std::int16_t target = Modify(WP, moveforward, mousklikd, MouseWP);
        const std::int16_t left = mousklikd ? MouseWP : WP;
        LeaveField(left);
        previous = left;
        if (!done) WP = mousklikd ? target : (moveforward ? incWP(left) : decWP(left));
    } while (!done);
}

std::int16_t Modify(std::int16_t field, bool& MoveForward, bool& mousklikd, std::int16_t& MouseWP) {
    MouseKey = false;
    mousklikd = false;
    MoveForward = true;
    std::int16_t next = field;
    const auto i = static_cast<std::size_t>(field);
    Mouse::MouseClicked = false;
    while (!MouseKey && !done) {
        // A leave request goes to "Save changes ?", where it answers No.
        if (Session::LeaveRequested()) {
            done = true;
            break;
        }
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) {
            Mouse::MouseClicked = false;
            const std::int16_t chosen = WhatButton(field);
            if (chosen != field) {
                mousklikd = true;
                MouseWP = field;
                MoveForward = chosen > field;
                next = chosen;
                MouseKey = true;
            }
            continue;
        }
        if (!Crt::KeyPressed()) continue;
        char ch = Crt::ReadKey();
        if (ch == 0) {
            const char code = Crt::ReadKey();
            if (code == 15) {  // Shift-Tab
                MoveForward = false;
                MouseKey = true;
            } else if (code == 35 && field != 18) {  // Alt-H
                ReadHelpLine(field);
            }
            continue;
        }
        if (ch == 9) {
            MouseKey = true;
            continue;
        }
        if (field == 18) {
            RADECval(ch);
            continue;
        }
        if (ch == 13) {
            Char13 = true;
            done = true;
            MouseKey = true;
        } else if (ch == 8) {
            if (!p[i].empty()) p[i].SetLength(p[i].Length() - 1);
            Drawn([field] { RedFirstBar(field); });
            chngmade = true;
        } else {
            if (field != 11) ch = Rtl::UpCase(ch);  // the bias keeps b and B apart
            if ((field == 11 || field == 12) && (ch == '+' || ch == 'B' || ch == 'b')) {
                ProcessBbPlusMinus(ch, field);
            } else if (static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) <= 127) {
                p[i] = p[i] + std::string_view(&ch, 1);  // an eleventh character is cut off
                Drawn([field] { RedFirstBar(field); });
                chngmade = true;
            }
        }
    }
    return next;
}

void LeaveField(std::int16_t lo) {
    const auto i = static_cast<std::size_t>(lo);
    // The match is exact: for the switch fields, whatever is not "ON", an empty field included,
    // turns the flag off.
    const bool on = p[i] == "ON";
    switch (lo) {
    case 1:
        // The blank before the letter is part of the search, so "40.5 N" is passed on for
        // conversion and "40.5N" is not. Pos counts from 1 and gives 0 when nothing is found.
        if (Rtl::Pos(" N", p[1].view()) > 0 || Rtl::Pos(" S", p[1].view()) > 0) mylatlon::RemoveNS(p[1].view());
        break;
    case 2:
        if (Rtl::Pos(" E", p[2].view()) > 0 || Rtl::Pos(" W", p[2].view()) > 0) mylatlon::RemoveEW(p[2].view());
        break;
    case 3:
        // Not before something was edited in this run: kept as the original had it.
        if (chngmade) mylatlon::IsItAGrdSqr(p[3].view());
        break;
    case 4: AutoRecord = on; break;
    case 5:
        // An empty field or one not starting with a capital letter leaves RecordDrive as it was.
        if (!p[5].empty() && p[5][1] >= 'A' && p[5][1] <= 'Z') RecordDrive = p[5][1];
        break;
    case 6:
        // Labelled as not used, yet it switches the Az/El readout: kept on purpose.
        AzElFlag = on;
        NewTimeWritten = on;
        break;
    case 7: TODflag = on; break;
    case 8: Varibl::timezone = Number(p[8].view()); break;
    case 9:
        // Whatever was typed here is discarded, and the bar is redrawn at once to show it empty.
        p[9] = "";
        Drawn([] { graybar(9); });
        break;
    case 10: useVU = on; break;
    case 11: Drawn(BiasLvl); break;
    case 12:
        Drawn(IntegrationLvl);
        IntegLimit = Number(p[12].view());
        break;
    case 13: lvlHistory = on; break;
    default: break;
    }
}

// ---------------------------------------------------------------- the mouse zones

std::int16_t WhatButton(std::int16_t field) {
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    if (Within(x, 72, 80)) {
        if (Within(y, 106, 114)) {
            MoonOrObject = true;
            Drawn(moondot);
        }
    } else if (Within(x, 126, 134)) {
        if (Within(y, 106, 114)) {
            MoonOrObject = false;
            Drawn(objectdot);
        }
    } else if (Within(x, 360, 430)) {
        if (Within(y, 68, 77)) return 1;
    } else if (Within(x, 440, 467)) {
        if (Within(y, 250, 267)) Customize();
    } else if (Within(x, 484, 600)) {
        if (Within(y, 68, 77)) return 2;
        if (Within(y, 128, 137) && Within(x, 484, 545)) return 3;
        if (Within(y, 249, 268) && Within(x, 484, 510)) ReadHelpLine(field);
        if (Within(y, 249, 268) && Within(x, 526, 552)) {
            done = true;
            Char13 = true;
        }
    } else if (Within(x, 171, 260)) {
        if (Within(y, 78, 88)) {
            if (Within(x, 171, 183)) ChangeTrackDot();
        } else if (Within(y, 99, 110)) {
            ShowValueWindow();
            return 18;
        } else if (Within(y, 111, 124) && Within(x, 175, 243)) {
            RADECval(x <= 208 ? 'r' : 'd');
            ShowValueWindow();
            return 18;
        } else if (const std::int16_t chosen = FieldOfRow(y); chosen != 0) {
            return chosen;
        }
    } else if (Within(x, 292, 345)) {
        if (Within(y, 279, 290) && field == 11) PlusB();
        if (Within(y, 291, 301) && field == 11) Minusb();
        if (Within(y, 306, 315) && field == 12) IntegPlus();
        if (Within(y, 318, 326) && field == 12) IntegMinus();
    }
    return field;
}

// ---------------------------------------------------------------- the levels

void ProcessBbPlusMinus(char ch, std::int16_t field) {
    if (field == 11 && ch == 'b') PlusB();
    else if (field == 11 && ch == 'B') Minusb();
    else if (field == 12 && ch == '+') IntegPlus();
}

namespace {

void NewBias(std::int16_t delta) {
    DCbiasX = static_cast<std::int16_t>(DCbiasX + delta);  // no limits in the menu
    // The text must follow the number, because the level box and the saved file are both made from
    // p[11].
    p[11] = Rtl::Str(DCbiasX);
    Drawn(BiasLvl);
    chngmade = true;
}

void NewIntegration(std::int16_t delta) {
    const auto n = static_cast<std::int16_t>(IntegLimit + delta);
    // A step out of 1 to 999 is ignored, so + at 999 leaves 999. The text is rewritten from
    // IntegLimit in either case, and the count starts again from zero.
    if (n >= 1 && n <= 999) IntegLimit = n;
    p[12] = Rtl::Str(IntegLimit);
    Drawn(IntegrationLvl);
    IntegCnt = 0;
    chngmade = true;
}

}  // namespace

void PlusB() { NewBias(1); }

void Minusb() { NewBias(-1); }

void IntegPlus() { NewIntegration(1); }

void IntegMinus() { NewIntegration(-1); }

// ---------------------------------------------------------------- the save question

namespace {

// The running settings that leaving a field (or a level key) can change.
auto MenuSettings() {
    return std::tie(AutoRecord, AzElFlag, NewTimeWritten, TODflag, useVU, lvlHistory, TrackONOff, MoonOrObject,
                    RecordDrive, Varibl::timezone, DCbiasX, IntegCnt, rawulatd, rawulond, p, kulrP);
}

}  // namespace

void KeepRunningSettings() {
    atOpening.settings = MenuSettings();
    atOpening.lines = f::RunningConfigLines();
}

// The reload after the menu cannot switch the one-way flags off nor undo an
// offset over a line 8 of "0": what the operator rejected must not stay.
void PutBackRunningSettings() { MenuSettings() = atOpening.settings; }

bool YesOrNo() {
    Mouse::MouseClicked = false;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) {
            Mouse::MouseClicked = false;
            const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
            if (Within(y, 252, 265) && Within(x, 519, 547)) return true;
            if (Within(y, 252, 265) && Within(x, 563, 591)) return false;
        }
        if (Crt::KeyPressed()) {
            const char c = Crt::ReadKey();  // an extended key's second code is tested too
            if (c == 'Y' || c == 'y') return true;
            if (c == 'N' || c == 'n') return false;
        }
    }
    return false;  // a leave request answers No
}

bool SaveQuestion() {
    Mouse::HideMouse();
    MakeBar(381, 245, 599, 273, 0);
    FullScreen();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(394, 256, "Save changes ?");
    AnswerButton(519, "Yes");
    AnswerButton(563, "No");
    FullScreen();
    Mouse::ShowMouse();
    if (YesOrNo()) {
        FilterConfigData();
        if (!DataOK) {
            RedrawPage();
            return false;
        }
        if (!SaveConfigData()) {
            Beep();
            ErrorMessage("WARNING !! - Not saved", "CONFIG.KVL could not be written !");
        }
    } else {
        bkulr = oldbkulr;
        datkulr = olddatkulr;
        ltrkulr = oldltrkulr;
        IntegLimit = oldIntegLimit;
        PutBackRunningSettings();
    }
    Mouse::HideMouse();
    FullScreen();
    Graph::ClearViewPort();
    Mouse::ShowMouse();
    return true;
}

}  // namespace Config
