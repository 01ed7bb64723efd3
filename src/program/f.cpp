// SPDX-License-Identifier: GPL-3.0-or-later
// f: the main program. Start-up in the order the modules depend on each
// other, the run loop (one pass per captured half of the DMA ring), the
// operator commands and both ways out.
#include "program/f.h"

#include <cmath>
#include <string>

#include "astro/Timeadj.h"
#include "astro/azel36.h"
#include "config/Config.h"
#include "display/Frame.h"
#include "display/MenuSt.h"
#include "engine/FFTLIB.h"
#include "engine/FFTUn.h"
#include "engine/WinRol.h"
#include "engine/longterm.h"
#include "lookup/cheatun.h"
#include "measure/dbscale.h"
#include "measure/syn_unit.h"
#include "media/SoundRec.h"
#include "media/WAVGIF.h"
#include "media/ngif.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/Session.h"
#include "platform/Speaker.h"
#include "pointer/DPMIMOUS.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace f {

using namespace Varibl;

namespace {

// State no other module uses.
struct Local {
    Rtl::ExitProcedure ExitSave = nullptr;  // the exit procedure CustomExit chains to
    char keystroke = 0;                     // the last key read by serviceKybdCmd
};
Local local;
auto& ExitSave = local.ExitSave;
auto& keystroke = local.keystroke;

// The lookup stops and restarts capture itself; the line marks where the
// waterfall paused.
void CallLookup() {
    Mouse::HideMouse();
    cheatun::start();
    Graph::Line(0, LineCnt, 639, LineCnt);
    Mouse::ShowMouse();
}

// The bias goes to the configuration text too, so that it is kept at exit.
void BumpBias(std::int16_t delta) {
    DCbiasX = static_cast<std::int16_t>(DCbiasX + delta);
    p[11] = Rtl::Str(DCbiasX - 128);
}

// A header element that must look the same on both pages: the hidden one
// first, then the shown one, which stays active.
void OnBothPages(void (*draw)()) {
    Graph::SetActivePage(static_cast<std::uint16_t>(hid));
    draw();
    Graph::SetActivePage(static_cast<std::uint16_t>(view));
    draw();
}

// F3 and its panel code: the browser reads and draws for long, so capture
// stops around it; the run screen comes back cleared.
void FileBrowser() {
    longterm::EndGroup();  // before the browser draws over the waterfall
    FFTUn::CutOffDMA();
    WAVGIF::WorkWavGif();
    WinRol::ClearScreen_s();
    FFTUn::SetUpDMA();
}

// F2 and its panel code: the picture and, with recording on and a name
// given, the whole ring as its audio, with capture halted around the copy.
void SavePicture() {
    ngif::SaveTheImage();
    if (!AutoRecord || !GifFileSaved) return;
    FFTUn::PauseDMA();
    SoundRec::SaveWAVFile(1, 270);
    FFTUn::ContinueDMA();
}

// Ctrl-PrtSc: the box leaves its readout behind; a clear screen tidies up.
void MeasuringBox() {
    longterm::EndGroup();  // before the box draws over the waterfall
    Frame::FrameMaker(1);
    WinRol::ClearScreen_s();
}

// L and its panel code: every store starts with an empty waterfall.
void LongTermStoreOnOff() {
    longterm::LTSflipflop();
    WinRol::ClearScreen_s();
}

// The local date and time made UTC by the station's offset.
void AdjTime(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
             std::uint16_t second) {
    Timeadj::AdjTime(Varibl::timezone, year, month, day, hour, minute, second, YearZ, MonthZ, DayZ, HourZ, MinuteZ,
                     SecondZ);
}

// One of the first four steps of an Az/El update.
void MoonStep(std::int16_t step) {
    switch (step) {
    case 1:
        azel36::timeofday();
        azel36::isolate();
        break;
    case 2:
        azel36::CalcLatLonOfMoon();
        azel36::CalcRgtAscenAndDec();
        break;
    case 3:
        azel36::CalcSiderealTime();
        azel36::CalcElevation();
        break;
    default: azel36::CalcAzimuth(); break;
    }
}

// The local date and time read now, then the same moment in UTC.
void ReadClockAsUTC() {
    std::uint16_t year = 0, month = 0, day = 0, day_of_week = 0;
    Dos::GetTime(HourA, MinuteA, SecondA, Sec100A);
    Dos::GetDate(year, month, day, day_of_week);
    AdjTime(year, month, day, HourA, MinuteA, SecondA);
}

}  // namespace

void ResetState() { local = {}; }

// F6 and its panel code: the next smoothing window, 0 after 3.
void NextWindowFilter() {
    WindowFilter = static_cast<std::int16_t>(WindowFilter + 1);
    if (WindowFilter > 3) WindowFilter = 0;
    MenuSt::WriteSmoothFilter(1);
}

// '+', '-' and their panel codes: the gain moves in manual colour only.
void StepColorLevel(void (*step)()) {
    if (Auto) return;
    step();
    MenuSt::pasteColorLevel();
}

// ---------------------------------------------------------------- start-up

void CustomExit() {
    if (Rtl::ExitCode != 0) {
        FFTUn::CutOffDMA();
        Graph::RestoreCrtMode();  // Crt::TextMode does not leave graphics mode
        Crt::TextMode(Crt::CO80);
        Crt::WriteLn();
        Crt::WriteLn("Exit Error code= " + Rtl::Str(Rtl::ExitCode));
        Crt::Write("Press <Enter> to exit ...");
        std::string line;
        Crt::ReadLn(line);
    }
    Rtl::ExitProc = ExitSave;
}

void regfonts() {
    if (Graph::RegisterBGIfont(Graph::SmallFontData()) < 0)
        Crt::Write("ERROR" + Graph::GraphErrorMsg(Graph::GraphResult()));
}

void GraphSetup() {
    std::int16_t GraphDriver = Graph::Detect;
    std::int16_t GraphMode = 0;
    Graph::InitGraph(GraphDriver, GraphMode, "");
    Graph::SetGraphMode(Graph::EGAHi);
    Colors = {0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15};
}

void IsThereAMouse() {
    Mouse::InitMouse();
    YesMouse = Mouse::MouseInstalled && Mouse::MouseType == 2;
    if (YesMouse) {
        Mouse::ShowMouse();
        Mouse::SetMousePosition(490, 20);
    }
    Mouse::ShowMouse();
}

void StartUp() {
    ExitSave = Rtl::ExitProc;
    Rtl::ExitProc = CustomExit;
    initializeVaribles();
    regfonts();
    FFTUn::FindSB();
    FFTUn::InputSampleTotal();
    FFTUn::SetUpDMA();
    GraphSetup();
    WinRol::loadPIF();
    WinRol::ConfigDataWindow();
    MenuSt::PlotScale();
    MenuSt::setdatawindow();
    Graph::SetVisualPage(0);
    Graph::SetActivePage(0);
    IsThereAMouse();
    SoundRec::OpenSoundFile();
}

// ---------------------------------------------------------------- run loop

void RunLoopPass() {
    FFTUn::WaitforInput();
    if (SaveWAV) {
        // A confirmed selection: its picture and, when one was written, the audio behind its rows.
        ngif::SaveTheImage();
        if (GifFileSaved) SoundRec::SavePartWavFile();
        SaveWAV = false;
        Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
        Frame::ReplaceFinalWindow();
        Mouse::HideMouse();
        MenuSt::setdatawindow();
        Graph::SetColor(Graph::LightGray);
        Graph::Line(0, static_cast<std::int16_t>(LineCnt - 1), 639, static_cast<std::int16_t>(LineCnt - 1));
        Mouse::ShowMouse();
        MenuSt::setdatawindow();
    }
    FFTUn::CopySamplesandLevel();
    if (useVU) MenuSt::ShowLevel();
    if (std::fabs(MinInPeak - MaxInPeak) > 1.0) FFTLIB::rvfft(X, 12);
    if (bndlimit) dbscale::TakeOffBndLines();
    const bool gate_was_open = DelayGateOpen;
    if (Auto) FFTUn::PlotAutoColorSpec();
    else FFTUn::PlotColorSpec();
    if (openval > 0 && closeval > 0) DelayGateOpen = syn_unit::ckDelayWindow();
    if (bndlimit) dbscale::PutBackBndLines();
    FFTUn::CalMaxSN();
    dbscale::WriteSN();
    Zmax = static_cast<std::int16_t>(Rtl::Round(Zmax / Period));
    if (Zmax > 9999) Zmax = 0;
    StringZ = Rtl::Str(Zmax);
    MenuSt::WriteFreq();
    // A line was drawn: every pass in manual colour, at an average's end in auto.
    if (gate_was_open && (!Auto || IntegCnt == 0)) LogLine();
    TimeCk1();
    if (NewTimeWritten && AzElFlag && LineCnt < scrnsize) GoWriteAzEl();
    if (MouseFlg > 0) serviceClick();
    if (Crt::KeyPressed()) serviceKybdCmd();
    // Manual colour counts every pass as a whole line: IntegCnt moves only in
    // auto colour, so with IntegLimit > 1 the waterfall would stand still.
    const bool complete = !Auto || IntegLimit - 1 <= IntegCnt;
    if (LineCnt > lastlinemidwindow && complete && DelayGateOpen) {
        if (bndlimit) dbscale::TakeOffBndLines();
        WinRol::writetohiddenpage();
        if (bndlimit) dbscale::PutBackBndLines();
    }
    // No flip while the gate is closed: the tenth strip has not been copied.
    if (LineCnt >= scrnsize && complete && DelayGateOpen) {
        WinRol::FlipPage();
        ItsScrolling = true;
    }
    if (complete && DelayGateOpen) {
        LineCnt = static_cast<std::int16_t>(LineCnt + 1);
        longterm::IncLTScnt();
    }
    // The machine's own leave requests (--passes, --seconds, a closed window) act as Alt-X.
    Session::PassCompleted();
    if (Session::LeaveRequested()) leaveprgm = true;
}

void OrderlyShutdown() {
    if (LTS) {
        longterm::SaveEnd();
        longterm::CloseLongTermFile();
    }
    FFTUn::CutOffDMA();
    // A file that cannot be created is not an error here, but the settings are lost: say so.
    if (const std::int16_t error = SaveConfigData(); error != 0)
        Session::Say("settings not saved: " + Rtl::FaultLine(error));
    Graph::RestoreCrtMode();  // Crt::TextMode does not leave graphics mode
    Crt::TextMode(Crt::CO80);
    Crt::ClrScr();
    Rtl::Halt(0);
}

void Main() {
    DPMIMOUS::InitUnit();
    Mouse::InitUnit();
    StartUp();
    while (!leaveprgm) RunLoopPass();
    OrderlyShutdown();
}

// ---------------------------------------------------------------- commands

void serviceKybdCmd() {
    keystroke = Crt::ReadKey();
    switch (keystroke) {
    case 0:
        keystroke = Crt::ReadKey();
        switch (static_cast<std::uint8_t>(keystroke)) {
        case 0x3B: Config::ConfigSetUp(); break;
        case 0x3C: SavePicture(); break;  // F2
        case 0x3D: FileBrowser(); break;
        case 0x3F: FilterManipulation(); break;
        case 0x40: NextWindowFilter(); break;
        case 0x41: Integrate(1); break;
        case 0x5A: Integrate(2); break;           // Shift-F7
        case 0x42:                                // F8
        case 0x30: FFTUn::FlipBWswitch(); break;  // Alt-B
        case 0x2D: leaveprgm = true; break;       // Alt-X
        case 0x82: AdjustAudioLvl(); break;       // Alt-minus
        case 0x83: Calibrate(); break;            // Alt-=
        case 0x72: MeasuringBox(); break;         // Ctrl-PrtSc
        case 0x77:                                // Ctrl-Home
            if (LineCnt < 244) LineCnt = 245;
            break;
        default: break;
        }
        break;
    case 'C':
    case 'c': WinRol::ClearScreen_s(); break;
    case '+': StepColorLevel(FFTUn::IncreaseColor); break;
    case '-': StepColorLevel(FFTUn::DecreaseColor); break;
    case 'A':
    case 'a': MenuSt::ColorMethodButton(); break;
    case 27: serviceESC(); break;
    case 'N':
    case 'n': dbscale::SNtask(); break;
    case 's': BumpTime(1); break;
    case 'S': BumpTime(0); break;
    case 'm': BumpTime(3); break;
    case 'M': BumpTime(2); break;
    case 'h': BumpTime(5); break;
    case 'H': BumpTime(4); break;
    case 'b': BumpBiasUp(); break;
    case 'B': BumpBiasDn(); break;
    case 'R':
    case 'r': SoundRec::CkAutoRecord(); break;
    case 'F':
    case 'f': CallLookup(); break;
    case 'L':
    case 'l': LongTermStoreOnOff(); break;
    default: break;
    }
}

void serviceClick() {
    switch (MouseFlg) {
    case 1: Config::ConfigSetUp(); break;
    case 2: WinRol::ClearScreen_s(); break;
    case 3:
        FFTUn::CutOffDMA();
        syn_unit::Process();
        FFTUn::SetUpDMA();
        break;
    case 4: SavePicture(); break;
    case 5: LongTermStoreOnOff(); break;
    case 8: FileBrowser(); break;
    case 0x10: break;  // F4: no command
    case 0x20: FilterManipulation(); break;
    case 0x40: NextWindowFilter(); break;
    case 0x80: leaveprgm = true; break;
    case 0x100: dbscale::SNtask(); break;
    case 0x200: StepColorLevel(FFTUn::IncreaseColor); break;
    case 0x400: StepColorLevel(FFTUn::DecreaseColor); break;
    case 0x800:
        Mouse::HideMouse();
        MenuSt::ColorMethodButton();
        Mouse::ShowMouse();
        break;
    case 0x1000: SoundRec::CkAutoRecord(); break;
    case 0x2000: FFTUn::FlipBWswitch(); break;
    case 0x4000: CallLookup(); break;
    case 0x8000: Integrate(1); break;
    case 0x8001: Integrate(2); break;
    default: break;  // codes no button gives
    }
    MouseFlg = 0;
}

void serviceESC() {
    Mouse::HideMouse();
    MenuSt::FrontHdrViewport();
    Graph::ClearViewPort();
    MenuSt::operationgraphics();
    MenuSt::setdatawindow();
    if (AzElFlag) NewTimeWritten = true;
    Graph::SetColor(Graph::LightGray);
    Graph::Line(0, LineCnt, 639, LineCnt);
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
}

void BumpTime(std::int16_t index) {
    std::uint16_t Hour = 0, Minute = 0, Second = 0, Sec100 = 0;
    Dos::GetTime(Hour, Minute, Second, Sec100);
    switch (index) {
    case 0:
        if (Second != 0) --Second;
        break;
    case 1:
        if (Second != 59) ++Second;
        break;
    case 2: Minute = Minute == 0 ? 59 : Minute - 1; break;
    case 3: Minute = Minute == 59 ? 0 : Minute + 1; break;
    case 4: Hour = Hour == 0 ? 23 : Hour - 1; break;
    case 5: Hour = Hour == 23 ? 0 : Hour + 1; break;
    default: break;
    }
    Dos::SetTime(Hour, Minute, Second, Sec100);
    NewTimeWritten = true;
}

void BumpBiasUp() { BumpBias(1); }

void BumpBiasDn() { BumpBias(-1); }

void Calibrate() {
    if (cal) {
        Speaker::NoSound();
        cal = false;
    } else {
        Speaker::Sound(1000);
        cal = true;
    }
}

void AdjustAudioLvl() {
    longterm::EndGroup();  // the graphics mode goes, and the pages with it
    Graph::RestoreCrtMode();
    Dos::SwapVectors();
    Dos::Exec("c:\\proaudio\\pas.exe", {"*"});
    const bool started = Dos::DosError == 0;
    Dos::SwapVectors();
    Graph::SetGraphMode(Graph::GetGraphMode());
    WinRol::ClearScreen_s();
    if (started) return;
    // Nothing was started: say so rather than just redraw the screen.
    Session::Say("Alt-minus: no audio-level program to start (--mixer COMMAND names one)");
    OnBothPages([] {
        Graph::SetViewPort(191, 23, 455, 31, true);
        Graph::ClearViewPort();
        Graph::SetColor(Graph::Yellow);
        Graph::OutTextXY(9, 0, "---- No audio-level program ----");
        MenuSt::setdatawindow();
    });
}

void Integrate(std::int16_t direction) {
    if (direction == 1) IntegLimit = static_cast<std::int16_t>(IntegLimit + 1);
    else IntegLimit = static_cast<std::int16_t>(IntegLimit - 1);
    if (IntegLimit > 999) IntegLimit = 999;
    if (IntegLimit < 1) IntegLimit = 1;
    Mouse::HideMouse();
    // On both pages: drawn on the shown one alone, the old number came back after the next flip.
    OnBothPages([] {
        Graph::SetViewPort(410, 32, 438, 40, true);
        Graph::ClearViewPort();
        MenuSt::F7label();
    });
    p[12] = Rtl::Str(IntegLimit);
    MenuSt::setdatawindow();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Mouse::ShowMouse();
}

void FilterManipulation() {
    Mouse::HideMouse();
    OnBothPages(MenuSt::F5label);
    MenuSt::setdatawindow();
    Mouse::ShowMouse();
}

// ---------------------------------------------------------------- time keeping

void TimeCk1() {
    ReadClockAsUTC();
    if (HourZ != lasthour) NewDay();
    lasthour = HourZ;
    if (TODflag) MenuSt::WriteTOD();
    if (MinuteZ == LastMin) return;
    // Marks as far apart as the line rate allows them to be read.
    if (IntegLimit >= 1 && IntegLimit <= 9) {
        if (LineCnt > 7) WriteTimeHackInDisplay();
    } else if (IntegLimit >= 10 && IntegLimit <= 99) {
        if (TimeHackLimit >= 10) {
            WriteTimeHackInDisplay();
            TimeHackLimit = 0;
        }
    } else if (IntegLimit >= 100 && IntegLimit <= 999) {
        if (TimeHackLimit >= 60) {
            WriteTimeHackInDisplay();
            TimeHackLimit = 0;
        }
    }
    // The first mark of a slow waterfall, near its top.
    if (IntegLimit > 9 && LineCnt == 7) {
        WriteTimeHackInDisplay();
        TimeHackLimit = 0;
    }
    NewTimeWritten = true;
    LastMin = static_cast<std::int16_t>(MinuteZ);
    TimeHackLimit = static_cast<std::int16_t>(TimeHackLimit + 1);
}

void NewDay() {
    const bool shown_page0 = page0;
    // The field is written in black: the drawing colour is put back, or the
    // time mark of the same pass (a new hour is a new minute) would be black too.
    const std::uint16_t colour = Graph::GetColor();
    const Timeadj::Moment ut = Timeadj::UTNow();
    const std::string text = MenuSt::DateText(ut.Day, ut.Month, ut.Year);
    for (const std::uint16_t page : {1, 0}) {
        Graph::SetActivePage(page);
        MenuSt::DateField(text);
        Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    }
    page0 = shown_page0;
    Graph::SetActivePage(page0 ? 0 : 1);
    Graph::SetColor(colour);
}

void WriteTimeHackInDisplay() {
    ReadClockAsUTC();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    const std::string text = InsertZeros(Rtl::Str(HourZ, 2), Rtl::Str(MinuteZ, 2), Rtl::Str(SecondZ, 2)) + "Z";
    // Beside the nine data rows above the line just drawn: at the left edge,
    // or with seconds at the right one.
    const std::int16_t x1 = addsec ? 599 : 0, tick_x1 = addsec ? 588 : 31;
    Graph::SetViewPort(x1, static_cast<std::int16_t>(LineCnt + 71), static_cast<std::int16_t>(x1 + (addsec ? 40 : 30)),
                       static_cast<std::int16_t>(LineCnt + 79), true);
    Graph::ClearViewPort();
    Graph::OutTextXY(0, -1, text);
    MenuSt::setdatawindow();
    Graph::Line(tick_x1, LineCnt, static_cast<std::int16_t>(tick_x1 + 10), LineCnt);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
}

std::string InsertZeros(std::string_view hour, std::string_view minute, std::string_view second) {
    std::int16_t h = 0, code = 0;
    Rtl::Val(hour, h, code);
    if (h > 24) h = static_cast<std::int16_t>(h % 24);  // 24 itself stays
    std::string text = Rtl::Str(h, 2);
    std::string m(minute), s(second);
    for (std::string* field : {&text, &m, &s})
        for (char& c : *field)
            if (c == ' ') c = '0';
    return addsec ? text + m + s : text + m;
}

void GoWriteAzEl() {
    AzElStep = static_cast<std::int16_t>(AzElStep + 1);
    if (AzElStep < 5) {
        MoonStep(AzElStep);
        return;
    }
    MenuSt::WriteAzEl();
    NewTimeWritten = false;
    AzElStep = 0;
}

}  // namespace f
