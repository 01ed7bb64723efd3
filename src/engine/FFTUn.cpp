// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FFTUn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "display/MenuSt.h"
#include "display/ScrnUn.h"
#include "engine/Math87.h"
#include "engine/Spec.h"
#include "engine/WinRol.h"
#include "media/SoundRec.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Dpmi.h"
#include "platform/Graph.h"
#include "platform/Ports.h"
#include "platform/Rtl.h"
#include "pointer/Mouse.h"

namespace FFTUn {

using namespace Varibl;

namespace {

// 8237 DMA controller, channel 1.
constexpr std::uint16_t DmaMaskPort = 0x0A;
constexpr std::uint16_t DmaModePort = 0x0B;
constexpr std::uint16_t DmaFlipFlopPort = 0x0C;
constexpr std::uint16_t DmaAddressPort = 0x02;
constexpr std::uint16_t DmaCountPort = 0x03;
constexpr std::uint16_t DmaPagePort = 0x83;

constexpr std::int32_t HundredthsPerDay = 8'640'000;

// State no other module uses.
struct Local {
    List FFTtemp{};  // scratch for sorting
    // The bin the last line found as its peak: a line in which no bin exceeds 0
    // keeps it, rather than the hertz value the run loop leaves in Zmax.
    std::int16_t PeakBin = 0;
};
Local local;
auto& FFTtemp = local.FFTtemp;
auto& PeakBin = local.PeakBin;

// Channel 1's count register, low byte then high byte.
std::uint16_t ReadCount() {
    const std::uint8_t low = Ports::In(DmaCountPort);
    const std::uint8_t high = Ports::In(DmaCountPort);
    return static_cast<std::uint16_t>(low | (high << 8));
}

void SetPorts(std::int16_t base) {
    BPORT = base;
    XPORT = static_cast<std::int16_t>(base + 0x06);
    RPORT = static_cast<std::int16_t>(base + 0x0A);
    WPORT = static_cast<std::int16_t>(base + 0x0C);
    APORT = static_cast<std::int16_t>(base + 0x0E);
}

void WriteDSP(std::uint8_t value) { Ports::Out(static_cast<std::uint16_t>(WPORT), value); }

// Band edges from WideBnd, then the displayed bins and the pixel step.
void SetBand() {
    if (WideBnd) {
        MinFreq = 190;
        MaxFreq = 2750;
    } else {
        MinFreq = 250;
        MaxFreq = 1550;
    }
    MinZ = static_cast<std::int16_t>(Rtl::Round(static_cast<long double>(MinFreq) * Period));
    MaxZ = static_cast<std::int16_t>(Rtl::Round(static_cast<long double>(MaxFreq) * Period));
    Ztotal = static_cast<std::int16_t>(MaxZ - MinZ + 1);
    XStep = static_cast<float>(static_cast<long double>(defaultwindowwidth) / Ztotal);
}

// A configuration file may yield 0: the average then counts as one transform,
// so the division of AutoColorPartA never sees 0.
std::int16_t IntegLimitUsed() { return IntegLimit < 1 ? std::int16_t{1} : IntegLimit; }

// Plots bin Z at row LineCnt of the data window.
void PlotBin(std::int16_t slot) {
    const auto column = static_cast<std::int16_t>(Rtl::Round((Z - MinZ) * static_cast<long double>(XStep)));
    Graph::PutPixel(column, LineCnt, static_cast<std::uint16_t>(Colors[slot]));
}

// Slot of the manual colour table for a level; above 3500 or negative: 15.
std::int16_t ColorSlot(std::int16_t level) {
    static constexpr std::array<std::int16_t, 15> upper{20,  30,  40,   50,   75,   100,  150, 180,
                                                        251, 500, 1000, 2500, 3000, 3250, 3500};
    if (level < 0) return 15;
    for (std::int16_t slot = 0; slot < static_cast<std::int16_t>(upper.size()); ++slot) {
        if (level <= upper[slot]) return slot;
    }
    return 15;
}

// Round(Mag), or 3600 for a magnitude too large for the table.
std::int16_t CappedLevel() { return Mag >= 32656 ? std::int16_t{3600} : static_cast<std::int16_t>(Rtl::Round(Mag)); }

// Bin Z becomes the line's peak.
void TakePeak() {
    Max = Mag;
    Zmax = Z;
    PeakBin = Z;
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

// ---------------------------------------------------------------- capture

void FindSB() {
    SetPorts(0x210);
    std::uint8_t answer = 0;
    do {
        Ports::Out(static_cast<std::uint16_t>(XPORT), 1);
        for (int i = 0; i < 4; ++i) Ports::In(static_cast<std::uint16_t>(XPORT));  // a short delay
        Ports::Out(static_cast<std::uint16_t>(XPORT), 0);
        for (int i = 0; i < 100; ++i) {
            Ports::In(static_cast<std::uint16_t>(APORT));
            if (Ports::In(static_cast<std::uint16_t>(APORT)) & 0x80) break;
        }
        answer = Ports::In(static_cast<std::uint16_t>(RPORT));
        if (answer != READY) SetPorts(static_cast<std::int16_t>(BPORT + 0x10));
    } while (answer != READY && BPORT != 0x270);
    // Start-up goes on: the transfer check of SetUpDMA ends the program.
    if (BPORT == 0x270) Crt::WriteLn("Sound Blaster not found!");
}

void WaitForWPortRdy() {
    std::int16_t count = 0;
    bool ready = false;
    do {
        Ports::In(static_cast<std::uint16_t>(WPORT));
        ++count;
        ready = Ports::In(static_cast<std::uint16_t>(WPORT)) < 0x80;
    } while (!ready && count <= 10000);
    if (!ready) {
        Crt::WriteLn("WPORT not RDY");
        Rtl::Halt(0);
    }
}

void SetUpDMA() {
    // The new transfer starts in the first half: the first wait must hand
    // out that half once written, not the second, which still holds audio
    // from before the stop.
    InputOffset = 4096;
    DMASelector = static_cast<std::uint16_t>(Dpmi::GlobalDosAlloc(DMABufferSize) & 0xFFFF);
    DMABaseAdr = static_cast<std::int32_t>(Dpmi::GetSelectorBase(DMASelector));
    SampleP = Dpmi::SelectorPointer(DMASelector);

    // The 8192-byte ring must not cross a 64 KB page: if it would, use the
    // buffer's second half, which starts on the next page.
    std::int32_t page = DMABaseAdr / 65536;
    std::int32_t offset = DMABaseAdr % 65536;
    BufferOffset = 0;
    if (offset + 8192 > 0xFFFF) {
        BufferOffset = 8192;
        page = page + 1;
        offset = (offset + 8192) % 65536;
    }

    Ports::Out(DmaMaskPort, 5);  // mask channel 1
    Ports::Out(DmaPagePort, static_cast<std::uint8_t>(page));
    Ports::Out(DmaFlipFlopPort, 0);
    Ports::Out(DmaAddressPort, static_cast<std::uint8_t>(offset & 0xFF));
    Ports::Out(DmaAddressPort, static_cast<std::uint8_t>((offset >> 8) & 0xFF));
    Ports::Out(DmaCountPort, 0xFF);  // 8191: 8192 transfers
    Ports::Out(DmaCountPort, 0x1F);
    Ports::Out(DmaModePort, 0x55);  // single, increment, auto-initialise, write, channel 1
    Ports::Out(DmaMaskPort, 1);     // unmask channel 1

    WriteDSP(0x40);  // time constant
    WaitForWPortRdy();
    WriteDSP(0x86);  // 134: 1,000,000 / 122 samples a second
    WaitForWPortRdy();
    WriteDSP(0x48);  // block size
    WaitForWPortRdy();
    WriteDSP(0xFF);  // 8192, low byte first
    WaitForWPortRdy();
    WriteDSP(0x1F);
    WaitForWPortRdy();
    WriteDSP(0x2C);  // 8-bit auto-initialised input

    // The count must move within a second.
    StartTimer();
    std::uint16_t count = 0;
    std::int32_t elapsed = 0;
    do {
        count = ReadCount();
        EndTimer();
        elapsed = EndTime - StartTime;
        if (elapsed < 0) elapsed += HundredthsPerDay;  // the check ran across midnight
    } while (count >= 0x1FFE && elapsed <= 100);
    if (count >= 0x1FFE) {
        Crt::WriteLn("Error .. DMA does not run");
        Crt::WriteLn("Make sure DMA for sound card is set to channel 1");
        Rtl::Halt(0);
    }
}

void WaitforInput() {
    CPUpercent = 0;
    std::uint16_t c = ReadCount();
    // The card has already passed the half expected next: the last pass was too long.
    const bool missed = (InputOffset == 0 && c > 0xFFF) || (InputOffset > 0 && c < 0x1000);
    // Load: the share of the half being written that is already filled.
    if (c < 0x1000) CPUpercent = static_cast<std::int16_t>(Rtl::Round((0x1000 - c) / 4096.0L * 100));
    if (c > 0xFFF) CPUpercent = static_cast<std::int16_t>(Rtl::Round((0x2000 - c) / 4096.0L * 100));
    if (missed) CPUpercent = static_cast<std::int16_t>(CPUpercent + 100);
    CPUpercentString = Rtl::Str(CPUpercent);
    MenuSt::PasteCPUpercent();
    if (!Auto) MenuSt::pasteColorLevel();

    bool done = false;
    do {
        c = ReadCount();
        Mouse::ReadMouse();
        // Keep the pointer off the rows being drawn.
        const std::int32_t row = LineCnt + 79;
        if (row > Mouse::MouseY - 2 && row < Mouse::MouseY + 14) {
            Mouse::SetMousePosition(Mouse::MouseX, static_cast<std::int16_t>(Mouse::MouseY - 14));
        }
        if (Mouse::MouseClicked) ScrnUn::keycombo();
        done = SaveWAV || (c <= 0xFFF && InputOffset > 0) || (c >= 0x1000 && c <= 0x1FFF && InputOffset == 0);
    } while (!done);
    Ports::In(static_cast<std::uint16_t>(APORT));  // acknowledges the card
    InputOffset = c < 0x1000 ? 0 : 4096;
}

void CopySamplesandLevel() {
    MaxInPeak = -512;
    MinInPeak = 512;
    std::int32_t pos = BufferOffset + InputOffset;
    SoundRec::SoundBufferCnt = 0;
    for (std::int16_t i = 0; i <= TotalSamples - 1; ++i) {
        X[i] = SampleP[pos] - DCbiasX;
        if (X[i] > MaxInPeak) MaxInPeak = X[i];
        if (X[i] < MinInPeak) MinInPeak = X[i];
        if (AutoRecord && !GIFmode) SoundRec::RecordSample(SampleP[pos]);
        ++pos;
    }
    if (WindowFilter > 0) Spec::ApplyWindow();
}

void PauseDMA() { WriteDSP(0xD0); }

void ContinueDMA() { WriteDSP(0xD4); }

void CutOffDMA() {
    Crt::Delay(1);
    Ports::Out(DmaMaskPort, 5);
    Crt::Delay(1);
    Ports::Out(static_cast<std::uint16_t>(XPORT), 1);  // a DSP reset ends the transfer
    Ports::In(static_cast<std::uint16_t>(XPORT));
    Ports::In(static_cast<std::uint16_t>(XPORT));
    Crt::Delay(1);
    Ports::Out(static_cast<std::uint16_t>(XPORT), 0);
    Crt::Delay(1);
    // Freed once: the error exit may stop capture again after the shutdown did.
    if (DMASelector != 0) Dpmi::GlobalDosFree(DMASelector);
    DMASelector = 0;
}

void StartTimer() { Dos::GetTime(HourA, MinuteA, SecondA, Sec100A); }

void EndTimer() {
    Dos::GetTime(HourB, MinuteB, SecondB, Sec100B);
    StartTime = HourA * std::int32_t{360000} + MinuteA * std::int32_t{6000} + SecondA * std::int32_t{100} + Sec100A;
    EndTime = HourB * std::int32_t{360000} + MinuteB * std::int32_t{6000} + SecondB * std::int32_t{100} + Sec100B;
}

// ---------------------------------------------------------------- waterfall line

void InputSampleTotal() {
    TotalSamples = Asize;
    Period = 0.5f;
    SetBand();
}

void FlipBWswitch() {
    WideBnd = !WideBnd;
    Period = 0.5f;
    SetBand();
    WinRol::ClearScreen_s();
}

void PlotColorSpec() {
    Mouse::HideMouse();
    Max = 0;
    Zmax = PeakBin;
    for (Z = MinZ; Z <= MaxZ; ++Z) {
        if (!WideBnd) {
            WritePixels();
        } else if (Z % 2 == 0) {
            // Two bins share a pixel: the larger real part draws, and the pairs
            // follow the parity of Z, not the pixels (kept on purpose).
            if (X[Z] >= X[Z + 1]) WritePixels();
        } else {
            if (X[Z] >= X[Z - 1]) WritePixels();
        }
    }
    Mouse::ShowMouse();
    SoundRec::LineEnd(DelayGateOpen);
}

void WritePixels() {
    std::int16_t level = 0;
    if (Auto) {
        level = FFTcum[Z];
    } else {
        Spec::CalMagnitude();
        level = CappedLevel();
    }
    Mag = level;
    if (DelayGateOpen) PlotBin(ColorSlot(level));
    const long double hertz = Z / static_cast<long double>(Period);
    if (Mag > Max && (!bndlimit || (fq <= hertz && hertz <= fqoffset))) TakePeak();
}

void SortFFT() {
    Max = 0;
    Zmax = PeakBin;
    for (Z = MinZ; Z <= MaxZ; ++Z) {
        Spec::CalMagnitude();
        if (Mag > Max) TakePeak();  // no band-limit test in auto colour
        FFTtemp[Z] = static_cast<std::int16_t>(Rtl::Round(Mag));
    }
    FFTUn::sort(FFTtemp, MinZ, MaxZ);
    MedianMag = FFTtemp[MinZ + (MaxZ - MinZ) / 2];
}

void sort(List& a, std::int16_t lo, std::int16_t hi) { quicksort(a, lo, hi); }

void quicksort(List& a, std::int16_t l, std::int16_t r) {
    std::int16_t i = l;
    std::int16_t j = r;
    const std::int16_t pivot = a[(l + r) / 2];
    do {
        while (a[i] < pivot) ++i;
        while (pivot < a[j]) --j;
        if (i <= j) {
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (l < j) quicksort(a, l, j);
    if (i < r) quicksort(a, i, r);
}

void PlotAutoColorSpec() {
    Max = 0;
    Graph::SetColor(15);
    SortFFT();
    for (Z = MinZ; Z <= MaxZ; ++Z) AutoColorPartA();
    if (IntegCnt == IntegLimitUsed() - 1) {
        for (Z = MinZ; Z <= MaxZ; ++Z) AutoColorPartB();
        FFTUn::sort(FFTtemp, MinZ, MaxZ);
        const std::int16_t r = static_cast<std::int16_t>(MaxZ - MinZ);
        MedianMag = FFTtemp[MinZ + r / 2];
        NegMag1 = FFTtemp[MinZ + r / 8];
        NegMag2 = FFTtemp[MinZ + r / 4];
        MidMag = MedianMag;
        PosMag1 = FFTtemp[MaxZ - r / 32];
        PosMag2 = FFTtemp[MaxZ - r / 64];
        PosMag3 = FFTtemp[MaxZ - r / 128];
        PosMag4 = FFTtemp[MaxZ - r / 200];
        Mouse::HideMouse();
        if (!WideBnd) {
            for (Z = MinZ; Z <= MaxZ; ++Z) AutoColorPartC();
        } else {
            // Two bins a pixel: the odd bin or its right neighbour, whichever sum is larger.
            for (std::int16_t bin = MinZ; bin < MaxZ; ++bin) {
                if (bin % 2 == 0) continue;
                Z = FFTcum[bin + 1] > FFTcum[bin] ? static_cast<std::int16_t>(bin + 1) : bin;
                AutoColorPartC();
            }
        }
        Mouse::ShowMouse();
    }
    // The average ends here, drawn or (gate closed, limit lowered) not.
    if (IntegCnt >= IntegLimitUsed() - 1) SoundRec::LineEnd(IntegCnt == IntegLimitUsed() - 1 && DelayGateOpen);
    TestForLastInteg();
}

void AutoColorPartA() {
    Spec::CalMagnitude();
    const std::int16_t m = CappedLevel();
    const auto d =
        static_cast<std::int16_t>(Rtl::Round(std::abs(m - MedianMag) / static_cast<long double>(IntegLimitUsed())));
    FFTcum[Z] = static_cast<std::int16_t>(m < MedianMag ? FFTcum[Z] - d : FFTcum[Z] + d);
}

void AutoColorPartB() { FFTtemp[Z] = FFTcum[Z]; }

void AutoColorPartC() {
    if (!Auto) {
        WritePixels();
        return;
    }
    if (!DelayGateOpen) return;
    const std::int16_t v = FFTcum[Z];
    // A value equal to NegMag1 falls in no band and draws nothing (kept on
    // purpose); the top band is yellow, the one below it white.
    if (v < NegMag1) {
        PlotBin(0);
    } else if (v > NegMag1) {
        if (v <= NegMag2) {
            PlotBin(1);
        } else if (v <= MidMag) {
            PlotBin(2);
        } else if (v <= PosMag1) {
            PlotBin(3);
        } else if (v <= PosMag2) {
            PlotBin(4);
        } else if (v <= PosMag3) {
            PlotBin(5);
        } else if (v <= PosMag4) {
            PlotBin(15);
        } else {
            PlotBin(14);
        }
    }
}

void TestForLastInteg() {
    ++IntegCnt;
    // ">=" so that a limit lowered below the running count still ends the average.
    if (IntegCnt >= IntegLimitUsed()) {
        IntegCnt = 0;
        std::fill(FFTcum.begin() + MinZ, FFTcum.begin() + MaxZ + 1, std::int16_t{0});
    }
}

void CalMaxSN() {
    // Noise: 26 bins each side, 50 to 75 bins from the peak; bins outside the
    // spectrum (1 .. N/2 - 1) are left out and the mean is over those used.
    long double sum = 0;
    std::int16_t used = 0;
    const auto addNoise = [&](std::int32_t bin) {
        if (bin < 1 || bin > TotalSamples / 2 - 1) return;
        Z = static_cast<std::int16_t>(bin);
        Spec::CalMagnitude();
        sum += Mag;
        ++used;
    };
    for (std::int32_t bin = Zmax - 50; bin >= Zmax - 75; --bin) addNoise(bin);
    for (std::int32_t bin = Zmax + 50; bin <= Zmax + 75; ++bin) addNoise(bin);

    SN = 0;
    if (used > 0) {
        const long double mean = sum / used;
        if (mean > 0 && Max > 0) SN = static_cast<double>(20 * Math87::log10(Max / mean) - 10);
    }
    if (SN >= MaxSn) MaxSn = SN;
    if (LineCnt >= 0 && LineCnt <= 270) {
        if (Auto) {
            if (IntegCnt >= IntegLimitUsed() - 1) {
                SNbins[LineCnt] = static_cast<std::int16_t>(Rtl::Round(MaxSn));
                MaxSn = 0;
            }
        } else {
            SNbins[LineCnt] = static_cast<std::int16_t>(Rtl::Round(SN));
        }
    }
    StringSN = Rtl::Str(SN, 2, 0);
}

void IncreaseColor() {
    if (ColorLevel < 100) {
        ColorLevel = static_cast<std::int16_t>(ColorLevel + 5);
    } else if (ColorLevel <= 32767 - 15) {
        // Up to 32752, not 32759: a larger gain plus 15 would wrap negative.
        ColorLevel = static_cast<std::int16_t>(ColorLevel + 15);
    }
}

void DecreaseColor() {
    if (ColorLevel >= 10 && ColorLevel <= 100) {
        ColorLevel = static_cast<std::int16_t>(ColorLevel - 5);
    } else if (ColorLevel > 100) {
        ColorLevel = static_cast<std::int16_t>(ColorLevel - 15);
    }
}

}  // namespace FFTUn
