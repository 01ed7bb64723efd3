// SPDX-License-Identifier: GPL-3.0-or-later
// f: CONFIG.KVL as the running program reads it at start-up and after the
// setup menu, and writes it at the end.
#include <array>
#include <limits>
#include <string_view>

#include "astro/mylatlon.h"
#include "platform/Rtl.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace f {

using namespace Varibl;

namespace {

std::string_view OnOff(bool on) { return on ? "ON" : "OFF"; }

template <typename T>
T Number(std::string_view text) {
    T value{};
    std::int16_t code = 0;
    Rtl::Val(text, value, code);  // text that does not convert gives 0
    return value;
}

// The file's line `line` (1..21) applied to the running settings.
void ApplyLine(int line, const std::string& text) {
    const bool on = text == "ON";
    switch (line) {
    case 1: mylatlon::RemoveNS(text); break;
    case 2: mylatlon::RemoveEW(text); break;
    case 3: p[3] = text; break;
    // Lines 4, 7 and 10 only ever switch on: kept as the original had it.
    case 4:
        if (on) AutoRecord = true;
        break;
    case 5:
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') RecordDrive = text[0];
        break;
    case 7:
        if (on) TODflag = true;
        break;
    // "0" leaves the offset as it was (an empty line still sets 0): kept on purpose.
    case 8:
        if (text != "0") Varibl::timezone = Number<std::int16_t>(text);
        break;
    case 10:
        if (on) useVU = true;
        break;
    case 11: {
        // The sum is taken in 32 bits: a bias near the 16-bit limit would wrap.
        const std::int32_t bias = Number<std::int16_t>(text) + 128;
        DCbiasX = static_cast<std::int16_t>(std::min<std::int32_t>(bias, std::numeric_limits<std::int16_t>::max()));
        break;
    }
    case 12:
        IntegLimit = Number<std::int16_t>(text);
        p[12] = text;
        break;
    case 13:
        HistoryMode = on;
        p[13] = text;
        break;
    case 14:
        // A number leaves Auto as it was.
        if (text == "Auto") Auto = true;
        else ColorLevel = Number<std::int16_t>(text);
        break;
    case 15: kulrP[1] = text; break;
    case 16: kulrP[2] = text; break;
    case 17: kulrP[3] = text; break;
    case 18: RAparams = text; break;
    case 19: DECparams = text; break;
    case 20:
        TrackONOff = on;
        if (on) {
            AzElFlag = true;
            NewTimeWritten = true;
        }
        break;
    case 21: MoonOrObject = on; break;
    default: break;  // lines 6 and 9 are not read
    }
}

}  // namespace

std::int16_t MakeConfigfile(std::string_view name) {
    // Lines 15-17 give the Az/El panel and the clock's seconds readable
    // colours (blue, yellow data, white letters): without them all three are black.
    static constexpr std::array<std::string_view, 17> list{"",   "",    "",   "OFF", "C",   "ON", "ON", "0", "OFF",
                                                           "ON", "-28", "20", "ON",  "150", "1",  "14", "15"};
    Rtl::TextFile cfg;
    Rtl::Assign(cfg, name);
    Rtl::RewriteWhole(cfg);
    for (std::string_view text : list) Rtl::WriteLn(cfg, text);
    Rtl::Close(cfg);
    return 0;
}

void ApplyConfigLines(const ConfigLines& lines) {
    for (int line = 1; line <= 21; ++line) ApplyLine(line, lines[static_cast<std::size_t>(line - 1)]);
}

ConfigLines RunningConfigLines() {
    return {p[1].str(),
            p[2].str(),
            p[3].str(),
            std::string(OnOff(AutoRecord)),
            std::string(1, RecordDrive),
            "",
            std::string(OnOff(TODflag)),
            Rtl::Str(Varibl::timezone),
            "",
            std::string(OnOff(useVU)),
            Rtl::Str(DCbiasX - 128),
            Rtl::Str(IntegLimit),
            p[13].str(),
            Auto ? "Auto" : Rtl::Str(ColorLevel),
            kulrP[1].str(),
            kulrP[2].str(),
            kulrP[3].str(),
            RAparams.str(),
            DECparams.str(),
            std::string(OnOff(TrackONOff)),
            std::string(OnOff(MoonOrObject))};
}

void LoadConfigData() {
    Rtl::TextFile cfg;
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::Reset(cfg);
    const std::int16_t error = Rtl::IOResult();
    Rtl::IOCheck = checking;
    // Only a missing file is replaced by the defaults: one that is there but
    // cannot be read stops the program here, named, and stays as it was.
    if (error == Rtl::FileNotFound) MakeConfigfile("CONFIG.KVL");
    if (error != 0) Rtl::Reset(cfg);
    ConfigLines lines;
    for (std::string& text : lines) Rtl::ReadLn(cfg, text);  // past the end a line reads as empty text
    Rtl::Close(cfg);
    ApplyConfigLines(lines);
}

std::int16_t SaveConfigData() {
    Rtl::TextFile cfg;
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;
    Rtl::Assign(cfg, "CONFIG.KVL");
    Rtl::RewriteWhole(cfg);
    const std::int16_t error = Rtl::IOResult();
    Rtl::IOCheck = checking;
    if (error != 0) return error;
    for (const std::string& line : RunningConfigLines()) Rtl::WriteLn(cfg, line);
    Rtl::Close(cfg);
    return 0;
}

}  // namespace f
