// SPDX-License-Identifier: GPL-3.0-or-later
// Varibl: the program-wide state every module reads and writes directly.
//
// `timezone` clashes with the C library's global of that name: write it as
// Varibl::timezone where <ctime> may be included.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Rtl.h"

namespace Varibl {

using Rtl::PStr;

// ---------------------------------------------------------------- constants and types

constexpr std::int16_t Asize = 4096;              // frame length
constexpr std::int16_t defaultwindowwidth = 640;  // screen width
constexpr std::int16_t defaultwindowdepth = 340;
constexpr std::int16_t defaultmenuwindowdepth = 80;  // height of the top panel
constexpr std::int16_t defaultlowwindowdepth = 10;   // scroll step in rows

using Xary = std::array<double, 4097>;            // [0..4096]
using List = std::array<std::int16_t, 1561>;      // [0..1560]
using XSample = std::array<std::uint8_t, 16385>;  // [0..16384]

// [1..12]; element 0 unused.
inline constexpr std::array<std::string_view, 13> monthlist{"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The state with its start values, those it has before initializeVaribles
// runs; one struct, so that one assignment puts them all back.
struct State {
    // ---- transform
    Xary X{};  // the frame: samples, then spectrum
    std::int16_t TotalSamples = 4096;
    float Period = 0.5f;            // bins per hertz
    std::int16_t WindowFilter = 0;  // 0 none, 1 Parzen, 2 Hamming, 3 cosine

    // ---- capture
    double MinInPeak = 0, MaxInPeak = 0;                             // frame minimum, maximum
    std::int16_t DCbiasX = 128;                                      // bias subtracted from samples
    std::int16_t InputOffset = 0;                                    // half of the DMA ring to process (0 or 4096)
    std::int16_t CPUpercent = 0;                                     // processor load of the last pass
    std::uint16_t HourA = 0, MinuteA = 0, SecondA = 0, Sec100A = 0;  // time of day, local

    // ---- band, colour, peak
    bool WideBnd = false;
    std::int16_t MinFreq = 250, MaxFreq = 1550;  // band edges, hertz
    std::int16_t MinZ = 125, MaxZ = 775;         // first and last displayed bin
    std::int16_t Ztotal = 651;
    float XStep = 640.0f / 651.0f;  // pixels per bin
    bool Auto = false;              // auto colour
    std::int16_t ColorLevel = 150;  // manual gain
    std::array<std::int16_t, 16> Colors{0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15};
    std::int16_t IntegLimit = 20;  // the configuration file's default until it is read
    std::int16_t IntegCnt = 0;
    List FFTcum{};                           // auto-colour sums
    std::int16_t Z = 0;                      // bin being processed
    double Mag = 0;                          // its display magnitude
    double Max = 0;                          // largest magnitude of the line
    std::int16_t Zmax = 0;                   // bin of the peak, then its frequency in hertz
    PStr<40> StringZ;                        // peak frequency text
    PStr<5> StringSN;                        // S/N text
    double SN = 0, MaxSn = 0;                // S/N of the line, its maximum
    std::array<std::int16_t, 271> SNbins{};  // S/N per waterfall row [0..270]

    // ---- pages and geometry
    std::int16_t LineCnt = 0;  // row of the next waterfall line
    bool page0 = true;         // page 0 is shown and drawn
    std::int16_t hid = 1, view = 0, onpage = 0;
    std::int16_t menusize = 80, scrnsize = 259, lowwindowsize = 10;
    std::int16_t lastlinemidwindow = 249, firstlineofbotwind = 250;
    bool ItsScrolling = false;  // the display has scrolled

    // ---- gate, band lines, S/N modes
    bool DelayGateOpen = true;               // synchronous gate open
    std::int16_t openval = 0, closeval = 0;  // gate active when both > 0
    bool bndlimit = false;                   // band-limit lines shown
    std::int16_t fq = 250, fqoffset = 1550;  // band-limit lines, hertz
    bool average = false, peak = false;      // S/N display modes
    std::int16_t oldval = 0;
    bool HistoryMode = true;  // S/N history trace: the configuration file's default until it is read

    // ---- meters, clock, Az/El
    bool useVU = false;      // level meter shown
    bool lvlHistory = true;  // level-meter history
    bool TODflag = false;    // clock shown
    bool AzElFlag = false;   // Az/El display
    std::int16_t AzElStep = 0;
    bool NewTimeWritten = false;
    std::int16_t timezone = 0;  // hours from local time to UTC
    bool addsec = false;        // time marks include seconds
    std::int16_t LastMin = 0, TimeHackLimit = 0;
    bool ControllerReadout = false;
    bool TrackONOff = false;    // Az/El tracking on
    bool MoonOrObject = false;  // the Moon rather than an RA/Dec object
    // The pass's moment in UTC, and the UTC hour of the previous pass.
    std::uint16_t YearZ = 0, MonthZ = 0, DayZ = 0, HourZ = 0, MinuteZ = 0, SecondZ = 0;
    std::uint16_t lasthour = 0;

    // ---- station and sky object
    double rawulatd = 0;  // station latitude, degrees, north positive
    double rawulond = 0;  // station longitude, degrees, WEST positive
    PStr<15> RAparams;    // object's right ascension, decimal hours
    PStr<15> DECparams;   // object's declination, decimal degrees

    // ---- commands and pointer
    bool leaveprgm = false;                  // leave the run loop
    std::uint16_t MouseFlg = 0;              // pending panel command
    bool leftbut = false, rightbut = false;  // button state in the waterfall
    bool cal = false;                        // calibration tone on
    bool ConfigSetupPerformed = false;
    bool YesMouse = false;  // a usable mouse exists

    // ---- store, recording, playback
    bool LTS = false, LTSpass1 = false;  // long-term store
    std::int16_t LTScnt = 0;
    bool AutoRecord = false;
    char RecordDrive = 'C';
    bool CircleAroundOnce = false;
    std::int32_t SoundFileLimit = 1110016;
    bool SaveWAV = false;                          // pending selection export
    bool WasInFM = false;                          // a selection box was drawn
    bool GIFmode = false;                          // playback in progress
    std::int32_t WAVstart = 0, WAVend = 0;         // screen rows of the selection's top and bottom
    std::array<std::uint8_t, 4096> SoundBuffer{};  // one block on its way to or from a file
    PStr<12> WavFileName;                          // the picture's base name, the export adds ".WAV"
    bool GifFileSaved = false;                     // the last screen save was given a name

    // ---- configuration texts
    std::array<PStr<10>, 19> p{};                      // [1..18]; element 0 unused
    std::array<PStr<2>, 4> kulrP{};                    // [1..3]; element 0 unused
    std::int16_t bkulr = 0, datkulr = 0, ltrkulr = 0;  // Az/El panel colours
};
inline State state;

// Puts every variable back to its start value, for tests and a restart;
// the program's own start-up is initializeVaribles.
void ResetState();

// The names the program uses: references bound to the members at compile
// time, so a use costs what a plain variable's does.
inline auto& X = state.X;
inline auto& TotalSamples = state.TotalSamples;
inline auto& Period = state.Period;
inline auto& WindowFilter = state.WindowFilter;

inline auto& MinInPeak = state.MinInPeak;
inline auto& MaxInPeak = state.MaxInPeak;
inline auto& DCbiasX = state.DCbiasX;
inline auto& InputOffset = state.InputOffset;
inline auto& CPUpercent = state.CPUpercent;
inline auto& HourA = state.HourA;
inline auto& MinuteA = state.MinuteA;
inline auto& SecondA = state.SecondA;
inline auto& Sec100A = state.Sec100A;

inline auto& WideBnd = state.WideBnd;
inline auto& MinFreq = state.MinFreq;
inline auto& MaxFreq = state.MaxFreq;
inline auto& MinZ = state.MinZ;
inline auto& MaxZ = state.MaxZ;
inline auto& Ztotal = state.Ztotal;
inline auto& XStep = state.XStep;
inline auto& Auto = state.Auto;
inline auto& ColorLevel = state.ColorLevel;
inline auto& Colors = state.Colors;
inline auto& IntegLimit = state.IntegLimit;
inline auto& IntegCnt = state.IntegCnt;
inline auto& FFTcum = state.FFTcum;
inline auto& Z = state.Z;
inline auto& Mag = state.Mag;
inline auto& Max = state.Max;
inline auto& Zmax = state.Zmax;
inline auto& StringZ = state.StringZ;
inline auto& StringSN = state.StringSN;
inline auto& SN = state.SN;
inline auto& MaxSn = state.MaxSn;
inline auto& SNbins = state.SNbins;

inline auto& LineCnt = state.LineCnt;
inline auto& page0 = state.page0;
inline auto& hid = state.hid;
inline auto& view = state.view;
inline auto& onpage = state.onpage;
inline auto& menusize = state.menusize;
inline auto& scrnsize = state.scrnsize;
inline auto& lowwindowsize = state.lowwindowsize;
inline auto& lastlinemidwindow = state.lastlinemidwindow;
inline auto& firstlineofbotwind = state.firstlineofbotwind;
inline auto& ItsScrolling = state.ItsScrolling;

inline auto& DelayGateOpen = state.DelayGateOpen;
inline auto& openval = state.openval;
inline auto& closeval = state.closeval;
inline auto& bndlimit = state.bndlimit;
inline auto& fq = state.fq;
inline auto& fqoffset = state.fqoffset;
inline auto& average = state.average;
inline auto& peak = state.peak;
inline auto& oldval = state.oldval;
inline auto& HistoryMode = state.HistoryMode;

inline auto& useVU = state.useVU;
inline auto& lvlHistory = state.lvlHistory;
inline auto& TODflag = state.TODflag;
inline auto& AzElFlag = state.AzElFlag;
inline auto& AzElStep = state.AzElStep;
inline auto& NewTimeWritten = state.NewTimeWritten;
inline auto& timezone = state.timezone;
inline auto& addsec = state.addsec;
inline auto& LastMin = state.LastMin;
inline auto& TimeHackLimit = state.TimeHackLimit;
inline auto& ControllerReadout = state.ControllerReadout;
inline auto& TrackONOff = state.TrackONOff;
inline auto& MoonOrObject = state.MoonOrObject;
inline auto& YearZ = state.YearZ;
inline auto& MonthZ = state.MonthZ;
inline auto& DayZ = state.DayZ;
inline auto& HourZ = state.HourZ;
inline auto& MinuteZ = state.MinuteZ;
inline auto& SecondZ = state.SecondZ;
inline auto& lasthour = state.lasthour;

inline auto& rawulatd = state.rawulatd;
inline auto& rawulond = state.rawulond;
inline auto& RAparams = state.RAparams;
inline auto& DECparams = state.DECparams;

inline auto& leaveprgm = state.leaveprgm;
inline auto& MouseFlg = state.MouseFlg;
inline auto& leftbut = state.leftbut;
inline auto& rightbut = state.rightbut;
inline auto& cal = state.cal;
inline auto& ConfigSetupPerformed = state.ConfigSetupPerformed;
inline auto& YesMouse = state.YesMouse;

inline auto& LTS = state.LTS;
inline auto& LTSpass1 = state.LTSpass1;
inline auto& LTScnt = state.LTScnt;
inline auto& AutoRecord = state.AutoRecord;
inline auto& RecordDrive = state.RecordDrive;
inline auto& CircleAroundOnce = state.CircleAroundOnce;
inline auto& SoundFileLimit = state.SoundFileLimit;
inline auto& SaveWAV = state.SaveWAV;
inline auto& WasInFM = state.WasInFM;
inline auto& WAVstart = state.WAVstart;
inline auto& WAVend = state.WAVend;
inline auto& SoundBuffer = state.SoundBuffer;
inline auto& WavFileName = state.WavFileName;
inline auto& GifFileSaved = state.GifFileSaved;
inline auto& GIFmode = state.GIFmode;

inline auto& p = state.p;
inline auto& kulrP = state.kulrP;
inline auto& bkulr = state.bkulr;
inline auto& datkulr = state.datkulr;
inline auto& ltrkulr = state.ltrkulr;

// Sets the start values and reads the configuration file.
void initializeVaribles();

}  // namespace Varibl
