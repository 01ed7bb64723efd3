// FFTUn: sound capture, the waterfall line and the S/N of the line.
#pragma once

#include <cstdint>

#include "engine/Varibl.h"

namespace FFTUn {

// ---- capture state

// DSP ports, set by FindSB from the base port.
inline std::int16_t BPORT = 0x210;  // base
inline std::int16_t XPORT = 0x216;  // reset
inline std::int16_t RPORT = 0x21A;  // read data
inline std::int16_t WPORT = 0x21C;  // write command / write status (bit 7: busy)
inline std::int16_t APORT = 0x21E;  // read status, acknowledges the card
inline constexpr std::int16_t READY = 0xAA;  // what the DSP answers after a reset

inline constexpr std::uint32_t DMABufferSize = 16384;  // conventional memory; the ring is 8192 of it
inline std::uint16_t DMASelector = 0;   // handle of the buffer
inline std::int32_t DMABaseAdr = 0;     // its linear (= physical) address
inline std::uint8_t* SampleP = nullptr; // its first byte
inline std::int16_t BufferOffset = 0;   // 0 or 8192: the ring must not cross a 64 KB page

// Processor load of the last pass as text, shown on the run screen.
inline Rtl::PStr<4> CPUpercentString;

// Time of day at the end of a timed interval (the start is HourA.. in Varibl),
// and both as hundredths of a second since midnight.
inline std::uint16_t HourB = 0, MinuteB = 0, SecondB = 0, Sec100B = 0;
inline std::int32_t StartTime = 0, EndTime = 0;

// ---- waterfall state

inline Varibl::List FFTtemp{};  // scratch for sorting
// Auto-colour median and thresholds.
inline std::int16_t MedianMag = 0;
inline std::int16_t NegMag1 = 0, NegMag2 = 0, MidMag = 0;
inline std::int16_t PosMag1 = 0, PosMag2 = 0, PosMag3 = 0, PosMag4 = 0;
// The bin the last line found as its peak: a line in which no bin exceeds 0
// keeps it, rather than the hertz value the run loop leaves in Zmax.
inline std::int16_t PeakBin = 0;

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
