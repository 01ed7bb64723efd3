// SPDX-License-Identifier: GPL-3.0-or-later
// Varibl: the start values of the shared state, set once at start-up before
// anything else runs.
#include "state/Varibl.h"

#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Session.h"
#include "platform/Speaker.h"
#include "program/f.h"

namespace Varibl {

void ResetState() { state = {}; }

void initializeVaribles() {
    // Record ring and counters.
    CircleAroundOnce = false;
    SoundFileLimit = 1110016;
    lvlHistory = true;
    WasInFM = false;
    IntegCnt = 0;
    InputOffset = 0;

    Crt::ClrScr();
    fq = 250;
    fqoffset = 1550;
    bndlimit = false;
    average = false;
    peak = false;
    oldval = 0;
    WindowFilter = 0;
    GIFmode = false;
    DCbiasX = 128;
    Auto = false;
    MouseFlg = 0;
    TODflag = false;
    NewTimeWritten = false;
    AzElStep = 0;
    AzElFlag = false;

    Dos::GetTime(HourA, MinuteA, SecondA, Sec100A);
    ColorLevel = 150;
    LastMin = static_cast<std::int16_t>(MinuteA);
    Varibl::timezone = 0;
    addsec = false;
    cal = false;
    rightbut = false;
    leftbut = false;
    lowwindowsize = 10;
    useVU = false;
    leaveprgm = false;

    Crt::CheckBreak = false;
    Speaker::NoSound();
    Crt::TextMode(Crt::CO80);
    Crt::ClrScr();

    X.fill(0.0);
    LineCnt = 0;
    hid = 1;
    view = 0;
    page0 = true;
    onpage = 0;
    AutoRecord = false;
    RecordDrive = 'C';
    p.fill(PStr<10>{});
    SNbins.fill(0);

    f::LoadConfigData();
    std::int16_t code = 0;
    Rtl::Val(kulrP[1].view(), bkulr, code);  // text that does not convert gives 0
    Rtl::Val(kulrP[2].view(), datkulr, code);
    Rtl::Val(kulrP[3].view(), ltrkulr, code);
    WideBnd = false;
    ControllerReadout = Session::ControllerReadout();  // no setting holds it: the command line does

    FFTcum.fill(0);
    MaxSn = 0;
    ConfigSetupPerformed = false;
    TimeHackLimit = 0;
    openval = 0;
    closeval = 0;
    DelayGateOpen = true;
    LTS = false;
    LTSpass1 = false;
    LTScnt = 0;
    ItsScrolling = false;
}

}  // namespace Varibl
