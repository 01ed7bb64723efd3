// Varibl: the program-wide state every module reads and writes directly.
// Start values are those of initializeVaribles, before the configuration
// file replaces some of them.
//
// `timezone` clashes with the C library's global of that name: write it as
// Varibl::timezone where <ctime> may be included.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Rtl.h"

namespace Varibl {

using Rtl::PStr;

// ---------------------------------------------------------------- constants and types

constexpr std::int16_t Asize = 4096;                // frame length
constexpr std::int16_t defaultwindowwidth = 640;    // screen width
constexpr std::int16_t defaultwindowdepth = 340;
constexpr std::int16_t defaultmenuwindowdepth = 80; // height of the top panel
constexpr std::int16_t defaultlowwindowdepth = 10;  // scroll step in rows

using Xary = std::array<double, 4097>;        // [0..4096]
using List = std::array<std::int16_t, 1561>;  // [0..1560]
using XSample = std::array<std::uint8_t, 16385>;  // [0..16384]

// ---------------------------------------------------------------- transform

inline Xary X{};                       // the frame: samples, then spectrum
inline std::int16_t TotalSamples = 4096;
inline float Period = 0.5f;            // bins per hertz
inline std::int16_t WindowFilter = 0;  // 0 none, 1 Parzen, 2 Hamming, 3 cosine

// ---------------------------------------------------------------- capture

inline double MinInPeak = 0, MaxInPeak = 0;  // frame minimum, maximum
inline std::int16_t DCbiasX = 128;           // bias subtracted from samples
inline std::int16_t InputOffset = 0;         // half of the DMA ring to process (0 or 4096)
inline std::int16_t CPUpercent = 0;          // processor load of the last pass
inline std::uint16_t HourA = 0, MinuteA = 0, SecondA = 0, Sec100A = 0;  // time of day, local

// ---------------------------------------------------------------- band, colour, peak

inline bool WideBnd = false;
inline std::int16_t MinFreq = 250, MaxFreq = 1550;  // band edges, hertz
inline std::int16_t MinZ = 125, MaxZ = 775;         // first and last displayed bin
inline std::int16_t Ztotal = 651;
inline float XStep = 640.0f / 651.0f;               // pixels per bin
inline bool Auto = false;                           // auto colour
inline std::int16_t ColorLevel = 150;               // manual gain
inline std::array<std::int16_t, 16> Colors{0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15};
inline std::int16_t IntegLimit = 20;  // the configuration file's default until it is read
inline std::int16_t IntegCnt = 0;
inline List FFTcum{};                 // auto-colour sums
inline std::int16_t Z = 0;            // bin being processed
inline double Mag = 0;                // its display magnitude
inline double Max = 0;                // largest magnitude of the line
inline std::int16_t Zmax = 0;         // bin of the peak, then its frequency in hertz
inline PStr<40> StringZ;              // peak frequency text
inline PStr<5> StringSN;              // S/N text
inline double SN = 0, MaxSn = 0;      // S/N of the line, its maximum
inline std::array<std::int16_t, 271> SNbins{};  // S/N per waterfall row [0..270]

// ---------------------------------------------------------------- pages and geometry

inline std::int16_t LineCnt = 0;  // row of the next waterfall line
inline bool page0 = true;         // page 0 is shown and drawn
inline std::int16_t hid = 1, view = 0, onpage = 0;
inline std::int16_t menusize = 80, scrnsize = 259, lowwindowsize = 10;
inline std::int16_t lastlinemidwindow = 249, firstlineofbotwind = 250;
inline bool ItsScrolling = false;  // the display has scrolled

// ---------------------------------------------------------------- gate, band lines, S/N modes

inline bool DelayGateOpen = true;              // synchronous gate open
inline std::int16_t openval = 0, closeval = 0; // gate active when both > 0
inline bool bndlimit = false;                  // band-limit lines shown
inline std::int16_t fq = 250, fqoffset = 1550; // band-limit lines, hertz
inline bool average = false, peak = false;     // S/N display modes
inline std::int16_t oldval = 0;

// ---------------------------------------------------------------- meters, clock, Az/El

inline bool useVU = false;       // level meter shown
inline bool lvlHistory = true;   // level-meter history
inline bool TODflag = false;     // clock shown
inline bool AzElFlag = false;    // Az/El display
inline std::int16_t AzElStep = 0;
inline bool NewTimeWritten = false;
inline std::int16_t timezone = 0;  // hours from local time to UTC
inline bool addsec = false;        // time marks include seconds
inline std::int16_t LastMin = 0, TimeHackLimit = 0;
inline bool ControllerReadout = false;

// ---------------------------------------------------------------- commands and pointer

inline bool leaveprgm = false;        // leave the run loop
inline std::uint16_t MouseFlg = 0;    // pending panel command
inline bool leftbut = false, rightbut = false;  // button state in the waterfall
inline bool cal = false;              // calibration tone on
inline bool ConfigSetupPerformed = false;
inline bool YesMouse = false;         // a usable mouse exists

// ---------------------------------------------------------------- store, recording, playback

inline bool LTS = false, LTSpass1 = false;  // long-term store
inline std::int16_t LTScnt = 0;
inline bool AutoRecord = false;
inline char RecordDrive = 'C';
inline bool CircleAroundOnce = false;
inline std::int32_t SoundFileLimit = 1110016;
inline bool SaveWAV = false;   // pending selection export
inline bool WasInFM = false;   // a selection box was drawn
inline bool GIFmode = false;   // playback in progress

// ---------------------------------------------------------------- configuration texts

inline std::array<PStr<10>, 19> p{};   // [1..18]; element 0 unused
inline std::array<PStr<2>, 4> kulrP{}; // [1..3]; element 0 unused
inline std::int16_t bkulr = 0, datkulr = 0, ltrkulr = 0;  // Az/El panel colours

// Sets the start values and reads the configuration file.
void initializeVaribles();

}  // namespace Varibl
