// SPDX-License-Identifier: GPL-3.0-or-later
// FFTUn: sound capture, the waterfall line and the S/N of the line.
#pragma once

#include <cstdint>

#include "engine/Varibl.h"

namespace FFTUn {

inline constexpr std::int16_t READY = 0xAA;  // what the DSP answers after a reset
inline constexpr std::uint32_t DMABufferSize = 16384;  // conventional memory; the ring is 8192 of it

// The module's shared state with its start values.
struct State {
    // ---- capture
    // DSP ports, set by FindSB from the base port.
    std::int16_t BPORT = 0x210;  // base
    std::int16_t XPORT = 0x216;  // reset
    std::int16_t RPORT = 0x21A;  // read data
    std::int16_t WPORT = 0x21C;  // write command / write status (bit 7: busy)
    std::int16_t APORT = 0x21E;  // read status, acknowledges the card

    std::uint16_t DMASelector = 0;   // handle of the buffer
    std::int32_t DMABaseAdr = 0;     // its linear (= physical) address
    std::uint8_t* SampleP = nullptr; // its first byte
    std::int16_t BufferOffset = 0;   // 0 or 8192: the ring must not cross a 64 KB page

    // Processor load of the last pass as text, shown on the run screen.
    Rtl::PStr<4> CPUpercentString;

    // Time of day at the end of a timed interval (the start is HourA.. in Varibl),
    // and both as hundredths of a second since midnight.
    std::uint16_t HourB = 0, MinuteB = 0, SecondB = 0, Sec100B = 0;
    std::int32_t StartTime = 0, EndTime = 0;

    // ---- waterfall: the auto-colour median and thresholds
    std::int16_t MedianMag = 0;
    std::int16_t NegMag1 = 0, NegMag2 = 0, MidMag = 0;
    std::int16_t PosMag1 = 0, PosMag2 = 0, PosMag3 = 0, PosMag4 = 0;
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& BPORT = state.BPORT;
inline auto& XPORT = state.XPORT;
inline auto& RPORT = state.RPORT;
inline auto& WPORT = state.WPORT;
inline auto& APORT = state.APORT;
inline auto& DMASelector = state.DMASelector;
inline auto& DMABaseAdr = state.DMABaseAdr;
inline auto& SampleP = state.SampleP;
inline auto& BufferOffset = state.BufferOffset;
inline auto& CPUpercentString = state.CPUpercentString;
inline auto& HourB = state.HourB;
inline auto& MinuteB = state.MinuteB;
inline auto& SecondB = state.SecondB;
inline auto& Sec100B = state.Sec100B;
inline auto& StartTime = state.StartTime;
inline auto& EndTime = state.EndTime;
inline auto& MedianMag = state.MedianMag;
inline auto& NegMag1 = state.NegMag1;
inline auto& NegMag2 = state.NegMag2;
inline auto& MidMag = state.MidMag;
inline auto& PosMag1 = state.PosMag1;
inline auto& PosMag2 = state.PosMag2;
inline auto& PosMag3 = state.PosMag3;
inline auto& PosMag4 = state.PosMag4;

// ---- capture
void FindSB();
void WaitForWPortRdy();
void SetUpDMA();
void WaitforInput();
void CopySamplesandLevel();
void PauseDMA();
void ContinueDMA();
void CutOffDMA();
void StartTimer();
void EndTimer();

// ---- waterfall line
void InputSampleTotal();
void FlipBWswitch();
void PlotColorSpec();
void WritePixels();
void SortFFT();
// Ascending in-place sort of a[lo..hi].
void sort(Varibl::List& a, std::int16_t lo, std::int16_t hi);
void quicksort(Varibl::List& a, std::int16_t l, std::int16_t r);
void PlotAutoColorSpec();
void AutoColorPartA();
void AutoColorPartB();
void AutoColorPartC();
void TestForLastInteg();
void CalMaxSN();
void IncreaseColor();
void DecreaseColor();

}  // namespace FFTUn
