// SPDX-License-Identifier: GPL-3.0-or-later
// WAVGIF: playback. A recording's bytes go block by block through the same
// window, transform and auto-colour line as live audio, as fast as they can
// be computed; nothing is sent to the sound card.
#include <array>
#include <cmath>

#include "astro/azel36.h"
#include "display/MenuSt.h"
#include "engine/FFTLIB.h"
#include "engine/FFTUn.h"
#include "engine/Spec.h"
#include "measure/dbscale.h"
#include "media/WAVGIF.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "platform/Speaker.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace WAVGIF {

using namespace Varibl;

namespace {

constexpr std::int32_t HeaderBytes = 44;
constexpr std::uint32_t BlockBytes = 4096;

// State no other module uses.
struct Local {
    Rtl::File WAVfile;
    bool Restarted = false;       // set by Restart, for the wait at the end
    bool SamplesMissing = false;  // the file ends before the samples it should hold
};
Local local;
auto& WAVfile = local.WAVfile;
auto& Restarted = local.Restarted;
auto& SamplesMissing = local.SamplesMissing;

bool Within(std::int16_t v, std::int16_t low, std::int16_t high) { return v >= low && v <= high; }

std::uint32_t Le32(const std::array<std::uint8_t, HeaderBytes>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Opens the file and judges it by its header, which playback itself never
// uses. A file is short of samples when it has none after the 44 header
// bytes, or when a header of our own layout ("RIFF" ... "data") promises
// more than the file holds. False when it cannot be opened or read.
bool OpenAndJudge() {
    Rtl::Assign(WAVfile, thefile + ".WAV");
    Rtl::IOCheck = false;
    Rtl::Reset(WAVfile);
    std::array<std::uint8_t, HeaderBytes> header{};
    std::uint32_t got = 0;
    Rtl::BlockRead(WAVfile, header.data(), HeaderBytes, got);
    const std::int64_t size_bytes = Rtl::FileSize(WAVfile);
    const bool opened = Rtl::IOResult() == 0;
    Rtl::IOCheck = true;
    if (!opened) return false;
    const bool our_layout = header[0] == 'R' && header[1] == 'I' && header[2] == 'F' && header[3] == 'F' &&
                            header[36] == 'd' && header[37] == 'a' && header[38] == 't' && header[39] == 'a';
    SamplesMissing = size_bytes <= HeaderBytes || (our_layout && size_bytes - HeaderBytes < Le32(header, 40));
    return true;
}

// The run screen as for live operation, the waterfall at line 0.
void DrawPlaybackScreen() {
    Mouse::SetMouseArea(0, 0, 639, 60);
    Mouse::HideMouse();
    MenuSt::PlotScale();
    page0 = true;
    view = 0;
    hid = 1;
    Dos::GetTime(HourA, MinuteA, SecondA, Sec100A);
    azel36::timeofday();
    if (TODflag) MenuSt::WriteTOD();
    if (AzElFlag) {
        // All five steps of the Az/El update at once: the position for now.
        AzElStep = 0;
        for (int step = 0; step < 5; ++step) f::GoWriteAzEl();
    }
    LineCnt = 0;
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(113, 39, "File Name: " + thefile + ".WAV");
    Mouse::ShowMouse();
    SpaceBarAtBottom();
}

// One block of raw bytes, 0..255 (no bias taken off), through the chain.
void ShowBlock() {
    for (std::size_t i = 0; i < BlockBytes; ++i) X[i] = SoundBuffer[i];
    if (WindowFilter > 0) Spec::ApplyWindow();
    if (useVU) MenuSt::ShowLevel();
    FFTLIB::rvfft(X, 12);
    // The auto-colour line whatever the colour method, as the original had it.
    FFTUn::PlotAutoColorSpec();
    FFTUn::CalMaxSN();
    dbscale::WriteSN();
    Zmax = static_cast<std::int16_t>(Rtl::Round(Zmax / static_cast<long double>(Period)));
    if (Zmax > 9999) Zmax = 0;
    StringZ = Rtl::Str(Zmax);
    MenuSt::WriteFreq();
    FFTUn::CPUpercentString = "0";
    MenuSt::PasteCPUpercent();
    // A line was drawn when the average just completed; no scrolling: the
    // lines below the waterfall are clipped.
    if (IntegCnt == 0) {
        if (DelayGateOpen) f::LogLine(thefile + ".WAV");
        LineCnt = static_cast<std::int16_t>(LineCnt + 1);
    }
}

bool RightClick() { return (Mouse::MouseClickButton & Mouse::MouseRightButton) != 0; }

// The blocks to the end of the file; false when the operator went back to
// the list (F3 or the F3 button).
bool PlayBlocks() {
    for (;;) {
        std::uint32_t got = 0;
        Rtl::BlockRead(WAVfile, SoundBuffer.data(), BlockBytes, got);
        if (got == 0) return true;
        // A short last read keeps the rest of the block before it.
        ShowBlock();
        if (Session::LeaveRequested()) return false;  // back to the list, which closes
        if (Crt::KeyPressed()) {
            WhatKey();
            if (ch == 61) return false;
            if (ch == 32) Restart();
        }
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) {
            WAVmouse();
            if (F4but) return false;
        }
    }
}

// At the end: the hint line, then a key or a click decides. True when
// playback starts again.
bool WaitAtEnd() {
    SpaceBarAtBottom();
    Restarted = false;
    Mouse::MouseClicked = false;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) {
            WAVmouse();
            if (F4but) return false;
            if (Restarted) return true;
        }
        if (Crt::KeyPressed()) {
            WhatKey();
            if (ch != 32) return false;
            Restart();
            return true;
        }
    }
    return false;  // a leave request: back to the list, which closes
}

void EndPlayback() {
    GIFmode = false;
    Rtl::Close(WAVfile);
    while (Crt::KeyPressed()) Crt::ReadKey();
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    Done = true;
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

void ViewWAVfile() {
    thefile = NameAt(ColNr, LineNr);
    if (!OpenAndJudge()) {
        Rtl::IOCheck = false;
        Rtl::Close(WAVfile);
        Rtl::IOResult();
        Rtl::IOCheck = true;
        ErrorMessage();
        return;
    }
    DrawPlaybackScreen();
    GIFmode = true;
    Rtl::Seek(WAVfile, HeaderBytes);
    // Once: the meter, when shown, stays at this level.
    MinInPeak = -64;
    MaxInPeak = 64;
    Done = false;
    F4but = false;
    ch = 0;
    while (PlayBlocks()) {
        if (SamplesMissing) {
            ErrorMessage();
            break;
        }
        if (!WaitAtEnd()) break;
    }
    EndPlayback();
}

void Restart() {
    Rtl::Reset(WAVfile);
    Rtl::Seek(WAVfile, HeaderBytes);
    Mouse::HideMouse();
    Graph::SetViewPort(0, 80, Graph::GetMaxX(), static_cast<std::int16_t>(Graph::GetMaxY() - 12), true);
    Graph::ClearViewPort();
    MenuSt::setdatawindow();
    Mouse::ShowMouse();
    LineCnt = 0;
    ch = 0;
    SNbins.fill(0);
    SpaceBarAtBottom();
    Mouse::SetMouseArea(0, 0, 639, 60);
    Restarted = true;
}

void WAVmouse() {
    Mouse::MouseClicked = false;
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    const bool right = RightClick();
    if (Within(x, 413, 429) && Within(y, 10, 21)) {
        Integrate_2(right ? 2 : 1);
    } else if (right) {
        Restart();
    } else if (Within(x, 74, 85) && Within(y, 32, 53)) {
        Mouse::HideMouse();
        MenuSt::ColorMethodButton();
        Mouse::ShowMouse();
    } else if (Within(x, 86, 97) && Within(y, 32, 42)) {
        f::StepColorLevel(FFTUn::IncreaseColor);
    } else if (Within(x, 86, 97) && Within(y, 44, 54)) {
        f::StepColorLevel(FFTUn::DecreaseColor);
    } else if (Within(x, 217, 233) && Within(y, 10, 21)) {
        F4but = true;
    } else if (Within(x, 364, 380) && Within(y, 10, 21)) {
        f::NextWindowFilter();
    }
}

void SpaceBarAtBottom() {
    Mouse::HideMouse();
    Graph::SetViewPort(115, 341, 535, 349, true);
    Graph::ClearViewPort();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(125, static_cast<std::int16_t>(Graph::GetMaxY() - 11),
                     "( Space bar or right mouse to restart... F3 returns to file list... )");
    MenuSt::setdatawindow();
    Mouse::ShowMouse();
}

void beep1() {
    Speaker::Sound(700);
    Crt::Delay(300);
    Speaker::NoSound();
}

void ErrorMessage() {
    beep1();
    Crt::Delay(100);
    beep1();
    Crt::Delay(100);
    beep1();
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::ClearDevice();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(260, 175, "(ERROR !! - Try another...");
    Mouse::ShowMouse();
    Crt::Delay(5000);
}

}  // namespace WAVGIF
