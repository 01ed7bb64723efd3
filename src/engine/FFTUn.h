// SPDX-License-Identifier: GPL-3.0-or-later
// FFTUn: sound capture, the waterfall line and the S/N of the line.
#pragma once

#include <cstdint>

#include "state/Varibl.h"

namespace FFTUn {

inline constexpr std::int16_t READY = 0xAA;            // what the DSP answers after a reset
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

    std::uint16_t DMASelector = 0;    // handle of the buffer
    std::int32_t DMABaseAdr = 0;      // its linear (= physical) address
    std::uint8_t* SampleP = nullptr;  // its first byte
    std::int16_t BufferOffset = 0;    // 0 or 8192: the ring must not cross a 64 KB page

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
// Looks for the card's DSP from port 0x210 up by its reset answer (0xAA).
void FindSB();
// Waits until the DSP takes a command; "WPORT not RDY" ends the program.
void WaitForWPortRdy();
// The 8192-byte ring in conventional memory (never across a 64 KB page),
// the DMA channel and the DSP set up and auto-initialised input started;
// a transfer that does not run ends the program.
void SetUpDMA();
// Shows the load, then waits until the card has filled the next half of
// the ring.
void WaitforInput();
// The half just filled into X (less the bias), its peaks for the meter,
// each sample to the record ring while recording, the window applied.
void CopySamplesandLevel();
// Halts / continues the DSP's transfer.
void PauseDMA();
void ContinueDMA();
// Capture stopped: the channel masked, the DSP reset, the ring freed.
void CutOffDMA();
// The time of day before and after a pass, in hundredths.
void StartTimer();
void EndTimer();

// ---- waterfall line
// 4096 samples a block, half a second, and the band's bins.
void InputSampleTotal();
// F8: wide and narrow band swapped, the screen cleared.
void FlipBWswitch();
// Manual colour: every bin of the band drawn from its magnitude, the peak
// found (inside the band limits when they are on).
void PlotColorSpec();
// Bin Z's pixel, and the peak taken when it is the largest so far.
void WritePixels();
// The band's magnitudes sorted for their median; the peak found.
void SortFFT();
// Ascending in-place sort of a[lo..hi].
void sort(Varibl::List& a, std::int16_t lo, std::int16_t hi);
// The sort itself: a[l..r] split around its middle element, each side
// sorted in turn.
void quicksort(Varibl::List& a, std::int16_t l, std::int16_t r);
// Auto colour: the running average of every bin moved towards this block,
// and on the last block of an average the thresholds set and the line drawn.
void PlotAutoColorSpec();
// Bin Z's running average moved by its distance from the median.
void AutoColorPartA();
// Bin Z's average copied for sorting.
void AutoColorPartB();
// Bin Z drawn in the colour of its band between the thresholds.
void AutoColorPartC();
// Counts the blocks of an average; after the last, the averages start again.
void TestForLastInteg();
// The peak's S/N in dB against the mean of the bins 50 to 75 from it.
void CalMaxSN();
// + and -: the manual colour level up or down (5 at a time to 100, then 15).
void IncreaseColor();
void DecreaseColor();

}  // namespace FFTUn
