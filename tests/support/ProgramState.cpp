// Start values as the modules' headers give them.
#include "ProgramState.h"

#include <utility>

#include "display/MenuSt.h"
#include "display/ScrnUn.h"
#include "engine/FFTUn.h"
#include "engine/Varibl.h"
#include "engine/WinRol.h"
#include "engine/f.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "pointer/DPMIMOUS.h"
#include "pointer/MOUSESUB.h"
#include "pointer/Mouse.h"

namespace korvel_test {
namespace {

std::function<void()> program_body;

void RunBody() { program_body(); }

void ResetVaribl() {
    using namespace Varibl;
    X.fill(0.0);
    TotalSamples = 4096;
    Period = 0.5f;
    WindowFilter = 0;
    MinInPeak = 0;
    MaxInPeak = 0;
    DCbiasX = 128;
    InputOffset = 0;
    CPUpercent = 0;
    HourA = MinuteA = SecondA = Sec100A = 0;
    WideBnd = false;
    MinFreq = 250;
    MaxFreq = 1550;
    MinZ = 125;
    MaxZ = 775;
    Ztotal = 651;
    XStep = 640.0f / 651.0f;
    Auto = false;
    ColorLevel = 150;
    Colors = {0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15};
    IntegLimit = 20;
    IntegCnt = 0;
    FFTcum.fill(0);
    Z = 0;
    Mag = 0;
    Max = 0;
    Zmax = 0;
    StringZ = "";
    StringSN = "";
    SN = 0;
    MaxSn = 0;
    SNbins.fill(0);
    LineCnt = 0;
    page0 = true;
    hid = 1;
    view = 0;
    onpage = 0;
    menusize = 80;
    scrnsize = 259;
    lowwindowsize = 10;
    lastlinemidwindow = 249;
    firstlineofbotwind = 250;
    ItsScrolling = false;
    DelayGateOpen = true;
    openval = 0;
    closeval = 0;
    bndlimit = false;
    fq = 250;
    fqoffset = 1550;
    average = false;
    peak = false;
    oldval = 0;
    useVU = false;
    lvlHistory = true;
    TODflag = false;
    AzElFlag = false;
    AzElStep = 0;
    NewTimeWritten = false;
    Varibl::timezone = 0;
    addsec = false;
    LastMin = 0;
    TimeHackLimit = 0;
    ControllerReadout = false;
    leaveprgm = false;
    MouseFlg = 0;
    leftbut = false;
    rightbut = false;
    cal = false;
    ConfigSetupPerformed = false;
    YesMouse = false;
    LTS = false;
    LTSpass1 = false;
    LTScnt = 0;
    AutoRecord = false;
    RecordDrive = 'C';
    CircleAroundOnce = false;
    SoundFileLimit = 1110016;
    SaveWAV = false;
    WasInFM = false;
    GIFmode = false;
    p.fill(PStr<10>{});
    kulrP.fill(PStr<2>{});
    bkulr = 0;
    datkulr = 0;
    ltrkulr = 0;
}

void ResetMouse() {
    using namespace Mouse;
    MouseDriver = false;
    MouseInstalled = false;
    MouseError = 0x7FFF;
    MouseType = 0;
    MouseState = -1;
    MouseVisible = false;
    MouseX = 0;
    MouseY = 0;
    MouseButtons = 0;
    MouseClicked = false;
    MouseClickButton = 0;
    ClickMouseX = 0;
    ClickMouseY = 0;
    M = MouseDataRec{};
    CurMouseMask = MaskType{};
    MouseTextWidth = 8;
    MouseTextHeight = 8;
    MaxCrtX = 80;
    MaxCrtY = 25;
    ZeroMouse = false;

    MOUSESUB::MouseBack.Free();
    MOUSESUB::MouseMask.Free();
    MOUSESUB::MouseFore.Free();
    MOUSESUB::MouseSize = 0;
    MOUSESUB::MouseImageX = MOUSESUB::MouseImageY = 0;
    MOUSESUB::EndImageX = MOUSESUB::EndImageY = 0;
    MOUSESUB::OldImageX = MOUSESUB::OldImageY = 0;
    MOUSESUB::SimMouseX = MOUSESUB::SimMouseY = 0;
    MOUSESUB::MouseColor = -1;
    MOUSESUB::MouseReDraw = false;
}

void ResetWinRol() {
    using namespace WinRol;
    windowwidth = 640;
    datalines = 25;
    startof = 10;
    endof = 34;
    firstbyte = 0;
    firstlineonhiddenpage = 1;
}

void ResetMenuSt() {
    using namespace MenuSt;
    oldstyle = B4Plot = lastset = Graph::TextSettingsType{};
    curX = 0;
    curY = 0;
}

void ResetFFTUn() {
    using namespace FFTUn;
    BPORT = 0x210;
    XPORT = 0x216;
    RPORT = 0x21A;
    WPORT = 0x21C;
    APORT = 0x21E;
    DMASelector = 0;
    DMABaseAdr = 0;
    SampleP = nullptr;
    BufferOffset = 0;
    CPUpercentString = "";
    HourB = MinuteB = SecondB = Sec100B = 0;
    StartTime = 0;
    EndTime = 0;
    FFTtemp.fill(0);
    MedianMag = 0;
    NegMag1 = NegMag2 = MidMag = 0;
    PosMag1 = PosMag2 = PosMag3 = PosMag4 = 0;
    PeakBin = 0;
}

}  // namespace

void ResetProgramState() {
    ResetVaribl();
    ResetMouse();
    ResetFFTUn();
    ResetWinRol();
    ResetMenuSt();
    ScrnUn::WhereMouseArea = {};
    f::keystroke = 0;
    Rtl::ExitProc = nullptr;
    Rtl::ExitCode = 0;
    Rtl::ErrorAddr = false;
}

void StartProgram() {
    DPMIMOUS::InitUnit();
    Mouse::InitUnit();
    f::StartUp();
}

void StartGraphics() {
    Graph::RegisterBGIfont(Graph::SmallFontData());
    std::int16_t driver = Graph::Detect, mode = 0;
    Graph::InitGraph(driver, mode, "");
    Graph::SetGraphMode(Graph::EGAHi);
}

int RunAsProgram(std::function<void()> body) {
    program_body = std::move(body);
    int code = Rtl::RunProgram(&RunBody);
    program_body = nullptr;
    return code;
}

// Reads through Graph as the program would, in screen coordinates.
template <typename F>
void OnPage(int page, F&& read) {
    Graph::ViewPortType saved{};
    Graph::GetViewSettings(saved);
    const std::int16_t x = Graph::GetX(), y = Graph::GetY();
    const std::uint16_t active = static_cast<std::uint16_t>(Varibl::page0 ? 0 : 1);
    Graph::SetActivePage(static_cast<std::uint16_t>(page));
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    read();
    Graph::SetActivePage(active);
    Graph::SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.Clip);
    Graph::MoveTo(x, y);
}

int PixelOnPage(int page, int x, int y) {
    int colour = -1;
    OnPage(page, [&] { colour = Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)); });
    return colour;
}

std::uint64_t PageHash(int page) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    OnPage(page, [&] {
        for (std::int16_t y = 0; y <= Graph::GetMaxY(); ++y)
            for (std::int16_t x = 0; x <= Graph::GetMaxX(); ++x) hash = (hash ^ Graph::GetPixel(x, y)) * 1099511628211ull;
    });
    return hash;
}

}  // namespace korvel_test

void ProgramTest::SetUp() {
    MachineTest::SetUp();
    korvel_test::ResetProgramState();
}

int ProgramTest::RunStarted(const std::function<void()>& actions) {
    return korvel_test::RunAsProgram([&actions] {
        korvel_test::StartProgram();
        actions();
        f::OrderlyShutdown();
    });
}
