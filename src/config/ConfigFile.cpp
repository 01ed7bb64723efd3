// SPDX-License-Identifier: GPL-3.0-or-later
// Config: CONFIG.KVL as the setup menu reads and writes it, and the checks
// run before it saves.
#include <string_view>

#include "config/Config.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace Config {

using namespace Varibl;

namespace {

// The counterpart of the text == "ON" tests in LoadConfigData, where any other text reads as off.
std::string_view OnOff(bool on) { return on ? "ON" : "OFF"; }

// An empty text passes, so checks built on this alone accept an empty field.
bool AllOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

bool InRange(std::string_view text, std::int16_t lo, std::int16_t hi) {
    const std::int16_t n = Number(text);
    return n >= lo && n <= hi;
}

constexpr std::string_view Digits = "0123456789";

}  // namespace

std::int16_t Number(std::string_view text) {
    std::int16_t value = 0, code = 0;
    Rtl::Val(text, value, code);  // text that does not convert gives 0
    return value;
}

void LoadConfigData() {
    Rtl::TextFile cfg;
    const bool checking = Rtl::IOCheck;
    // With checking off, a file that does not open is reported through IOResult below; the
    // caller's setting is put back afterwards.
    Rtl::IOCheck = false;
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::Reset(cfg);
    const bool opened = Rtl::IOResult() == 0;
    Rtl::IOCheck = checking;
    // A file deleted during the run: the menu opens on the running settings.
    f::ConfigLines lines = atOpening.lines;
    if (opened) {
        for (std::string& text : lines) Rtl::ReadLn(cfg, text);
        Rtl::Close(cfg);
    }
    for (std::int16_t line = 1; line <= 21; ++line) {
        const auto i = static_cast<std::size_t>(line);
        const std::string& text = lines[i - 1];
        if (line <= 13) {
            if (line == 6) p[i] = "";
            else if (line == 12) p[i] = Rtl::Str(IntegLimit);  // the running value wins over the file's
            else p[i] = text;
            // Must follow the assignment, because the bar draws its text from p.
            graybar(line);
        } else if (line >= 15 && line <= 17) {
            kulrP[i - 14] = text;
        } else if (line == 18) {
            RAstr = text;
        } else if (line == 19) {
            DECstr = text;
        } else if (line == 20) {
            TrackONOff = text == "ON";
        } else if (line == 21) {
            MoonOrObject = text == "ON";
        }
    }
    // Field 1 is where stepthruwindows starts by default.
    RedFirstBar(1);
    BiasLvl();
    IntegrationLvl();
    DCbiasX = Number(p[11].view());  // the menu works with the bias as the file writes it
}

// Not a plain getter: it also refreshes p[14] and the colour texts from the running values and
// empties p[6].
f::ConfigLines SetupLines() {
    p[14] = Auto ? std::string("Auto") : Rtl::Str(ColorLevel);
    kulrP[1] = Rtl::Str(bkulr);
    kulrP[2] = Rtl::Str(datkulr);
    kulrP[3] = Rtl::Str(ltrkulr);
    p[6] = "";
    f::ConfigLines lines;
    for (std::size_t i = 1; i <= 14; ++i) lines[i - 1] = p[i].str();
    for (std::size_t i = 1; i <= 3; ++i) lines[13 + i] = kulrP[i].str();
    lines[17] = RAstr.str();
    lines[18] = DECstr.str();
    lines[19] = OnOff(TrackONOff);
    lines[20] = OnOff(MoonOrObject);
    return lines;
}

bool SaveConfigData() {
    const f::ConfigLines lines = SetupLines();
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;  // a failure is told by the caller; the old file then stays
    Rtl::TextFile cfg;
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::RewriteWhole(cfg);
    for (const std::string& line : lines) Rtl::WriteLn(cfg, line);
    // Set from the text whether or not the write succeeds.
    Varibl::timezone = Number(p[8].view());
    Rtl::Close(cfg);
    // Asked once after Close, so that one result covers opening, writing and closing.
    const std::int16_t error = Rtl::IOResult();
    Rtl::IOCheck = checking;
    if (error != 0) {
        Session::Say("settings not saved: " + Rtl::FaultLine(error));
        // ConfigSetUp applies these lines instead of reloading the file, then clears them.
        unsaved = lines;  // the run goes on with them
    }
    return error == 0;
}

namespace {

// A latitude or longitude as the Moon's routines read it: a number, then
// nothing or one blank and the hemisphere's letter.
bool PositionOK(std::string_view text, std::string_view letters) {
    // An empty position is accepted.
    if (text.empty()) return true;
    const std::size_t space = text.find(' ');
    // Without a blank, space is npos and substr takes the whole text.
    const std::string_view number = text.substr(0, space);
    double value = 0;
    std::int16_t code = 0;
    Rtl::Val(number, value, code);
    // The number is empty when the text starts with a blank; testing that first keeps number[0]
    // valid. A non-zero code means Val stopped at a bad character, as in "41.5.2".
    if (number.empty() || number[0] == ' ' || code != 0) return false;
    if (space == std::string_view::npos) return true;
    // For "41.52 N" the blank is at 5, the size is 7 and the letter is at 6. The size test comes
    // first, so "41.52 " fails before the letter is read.
    return text.size() == space + 2 && letters.find(text[space + 1]) != std::string_view::npos;
}

// A whole number within lo..hi: letters do not pass as 0.
bool WholeNumberIn(std::string_view text, std::int16_t lo, std::int16_t hi) {
    std::int16_t value = 0, code = 0;
    Rtl::Val(text, value, code);
    return code == 0 && value >= lo && value <= hi;
}

// Checks letters, not spelling; LeaveField takes only the exact text "ON" as on.
bool OnOffOK(std::size_t i) { return AllOf(p[i].view(), "FNO"); }

}  // namespace

bool FilterCk1() {
    // There is no minus sign in the set: the hemisphere letter carries the sign, so "-41.52"
    // fails.
    constexpr std::string_view allowed = " .0123456789ENSW";
    return AllOf(p[1].view(), allowed) && AllOf(p[2].view(), allowed) && PositionOK(p[1].view(), "NS") &&
           PositionOK(p[2].view(), "EW");
}

// Looks at the characters only; the locator's pattern is checked in IsItAGrdSqr.
bool FilterCk2() { return AllOf(p[3].view(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

bool FilterCk3() {
    for (std::size_t i : {4, 6, 7, 9, 10, 13})
        if (!OnOffOK(i)) return false;
    return true;
}

// Characters of a PStr count from 1, and the empty test must come before the first one is read.
bool FilterCk4() { return !p[5].empty() && p[5][1] >= 'A' && p[5][1] <= 'Z'; }

bool FilterCk5() { return AllOf(p[8].view(), std::string("-").append(Digits)); }

// PlusB and Minusb have no limits, so a bias stepped to 129 is stopped here.
bool FilterCk6() { return p[11] == "-" || WholeNumberIn(p[11].view(), -128, 128); }

// The level keys stay within this range, but a typed 0 or 1000 gets this far.
bool FilterCk7() { return WholeNumberIn(p[12].view(), 1, 999); }

bool FilterCk9() {
    for (std::size_t i = 1; i <= 3; ++i)
        if (!InRange(kulrP[i].view(), 0, 15)) return false;
    return true;
}

// The first failure wins, in the order of the tests and not of the field numbers: with 5 and 10
// both bad, the answer is 10.
std::int16_t BadField() {
    // FilterCk1 covers two fields, so the latitude is tested again: if it passes, the longitude is
    // at fault. "41.52 N" with "88.50 N" gives 2; both bad gives 1. Keep these tests in step with
    // FilterCk1.
    if (!FilterCk1()) return PositionOK(p[1].view(), "NS") && AllOf(p[1].view(), " .0123456789ENSW") ? 2 : 1;
    if (!FilterCk2()) return 3;
    for (std::int16_t i : {4, 6, 7, 9, 10, 13})
        if (!OnOffOK(static_cast<std::size_t>(i))) return i;
    if (!FilterCk4()) return 5;
    if (!FilterCk5()) return 8;
    if (!FilterCk6()) return 11;
    if (!FilterCk7()) return 12;
    // The colours have no field bar, so WorkSysConfig goes back to field 1 for this value.
    if (!FilterCk9()) return ColoursField;
    return 0;
}

std::string_view FieldName(std::int16_t field) {
    // As short as the warning box needs them; 6 and 9 as labelled.
    static constexpr std::array<std::string_view, 15> names{"",
                                                            "Latitude",
                                                            "Longitude",
                                                            "Grid Square",
                                                            "Auto Recording",
                                                            "Record Drive",
                                                            "( not currently used )",
                                                            "Display Time/Sequence",
                                                            "GMT or Local Offset",
                                                            "( not currently used )",
                                                            "VUMeter",
                                                            "DCBias",
                                                            "Time integ",
                                                            "S/N graphical display",
                                                            "Az/El colours"};
    // The table needs an entry for every number up to ColoursField, as this test is its only
    // guard.
    return field >= 1 && field <= ColoursField ? names[static_cast<std::size_t>(field)] : std::string_view();
}

void FilterConfigData() {
    const std::int16_t bad = BadField();
    // SaveQuestion reads this after the warning is answered, to choose between saving and going
    // back.
    DataOK = bad == 0;
    if (!DataOK) ErrorMessage("WARNING !! - " + std::string(FieldName(bad)), "ERROR exists in your CONFIG.KVL data !");
}

void ErrorMessage(std::string_view title, std::string_view text) {
    Mouse::HideMouse();
    MakeBar(281, 291, 599, static_cast<std::int16_t>(Graph::GetMaxY() - 20), 1);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::White);
    // MakeBar left the viewport on the box, so 160 is about the middle of its 318 pixels.
    Graph::OutTextXY(160, 8, title);
    Graph::OutTextXY(160, 25, text);
    Mouse::ShowMouse();
    // The clicks it accepts are those on the save box's buttons, higher up the page; a click on
    // the warning itself does not close it.
    YesOrNo();  // any answer will do
    Mouse::HideMouse();
    // Clears just the box, as the viewport is still on it. After the next line it would wipe the
    // whole page.
    Graph::ClearViewPort();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetColor(Graph::White);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Mouse::ShowMouse();
}

}  // namespace Config
