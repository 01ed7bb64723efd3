// SPDX-License-Identifier: GPL-3.0-or-later
// Config: CONFIG.KVL as the setup menu reads and writes it, and the checks
// run before it saves.
#include <string_view>

#include "config/Config.h"
#include "state/Varibl.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"

namespace Config {

using namespace Varibl;

namespace {

std::string_view OnOff(bool on) { return on ? "ON" : "OFF"; }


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
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::Reset(cfg);  // the main loader made the file at start-up
    std::string text;
    for (std::int16_t line = 1; line <= 21; ++line) {
        Rtl::ReadLn(cfg, text);
        const auto i = static_cast<std::size_t>(line);
        if (line <= 13) {
            if (line == 6) p[i] = "";
            else if (line == 12) p[i] = Rtl::Str(IntegLimit);  // the running value wins over the file's
            else p[i] = text;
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
    Rtl::Close(cfg);
    RedFirstBar(1);
    BiasLvl();
    IntegrationLvl();
    DCbiasX = Number(p[11].view());  // the menu works with the bias as the file writes it
}

void SaveConfigData() {
    p[14] = Auto ? std::string("Auto") : Rtl::Str(ColorLevel);
    kulrP[1] = Rtl::Str(bkulr);
    kulrP[2] = Rtl::Str(datkulr);
    kulrP[3] = Rtl::Str(ltrkulr);
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;  // errors are not reported; the old file then stays
    Rtl::TextFile cfg;
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::RewriteWhole(cfg);
    p[6] = "";
    for (std::size_t i = 1; i <= 14; ++i) Rtl::WriteLn(cfg, p[i].view());
    Varibl::timezone = Number(p[8].view());
    for (std::size_t i = 1; i <= 3; ++i) Rtl::WriteLn(cfg, kulrP[i].view());
    Rtl::WriteLn(cfg, RAstr.view());
    Rtl::WriteLn(cfg, DECstr.view());
    Rtl::WriteLn(cfg, OnOff(TrackONOff));
    Rtl::WriteLn(cfg, OnOff(MoonOrObject));
    Rtl::Close(cfg);
    Rtl::IOResult();
    Rtl::IOCheck = checking;
}

bool FilterCk1() {
    constexpr std::string_view allowed = " .0123456789ENSW";
    return AllOf(p[1].view(), allowed) && AllOf(p[2].view(), allowed);
}

bool FilterCk2() { return AllOf(p[3].view(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

bool FilterCk3() {
    for (std::size_t i : {4, 6, 7, 9, 10, 13})
        if (!AllOf(p[i].view(), "FNO")) return false;
    return true;
}

bool FilterCk4() { return !p[5].empty() && p[5][1] >= 'A' && p[5][1] <= 'Z'; }

bool FilterCk5() { return AllOf(p[8].view(), std::string("-").append(Digits)); }

bool FilterCk6() { return p[11] == "-" || InRange(p[11].view(), -128, 128); }

bool FilterCk7() { return InRange(p[12].view(), 1, 999); }

bool FilterCk9() {
    for (std::size_t i = 1; i <= 3; ++i)
        if (!InRange(kulrP[i].view(), 0, 15)) return false;
    return true;
}

void FilterConfigData() {
    DataOK = FilterCk1() && FilterCk2() && FilterCk3() && FilterCk4() && FilterCk5() && FilterCk6() && FilterCk7() &&
             FilterCk9();
    if (!DataOK) ErrorMessage();
}

void ErrorMessage() {
    Mouse::HideMouse();
    MakeBar(281, 291, 599, static_cast<std::int16_t>(Graph::GetMaxY() - 20), 1);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(160, 8, "WARNING !!");
    Graph::OutTextXY(160, 25, "ERROR exists in your CONFIG.KVL data !");
    Mouse::ShowMouse();
    YesOrNo();  // any answer will do: the file is written either way
    Mouse::HideMouse();
    Graph::ClearViewPort();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetColor(Graph::White);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Mouse::ShowMouse();
}

}  // namespace Config
