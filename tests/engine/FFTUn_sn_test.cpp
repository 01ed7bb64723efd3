// SPDX-License-Identifier: GPL-3.0-or-later
// S/N of a line: the peak against the mean of the bins 50 to 75 away from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineTestUtil.h"
#include "engine/FFTUn.h"

namespace {

using namespace Varibl;
using engine_test::SetBin;

class SignalToNoise : public ::testing::Test {
protected:
    void SetUp() override {
        korvel_test::ResetProgramState();
        engine_test::TransformedFrame();
        ColorLevel = 1;
        LineCnt = 10;
    }
    void TearDown() override { korvel_test::ResetProgramState(); }

    // Every bin of the spectrum at `level`, except the peak's neighbours
    // within 49 bins and beyond 75, which are loud and must not count.
    static void Noise(int peak, double level) {
        for (int z = 1; z < Asize / 2; ++z) {
            const int away = std::abs(z - peak);
            SetBin(z, away >= 50 && away <= 75 ? level : 1000.0);
        }
    }
};

TEST_F(SignalToNoise, PeakOverTheMeanOfBothWindows) {
    Noise(500, 2.0);
    SetBin(450, 0, 2.0);  // imaginary parts count
    SetBin(575, -2.0);
    Zmax = 500;
    Max = 2000;
    FFTUn::CalMaxSN();
    EXPECT_NEAR(SN, 50.0, 1e-9);
    EXPECT_EQ(StringSN, "50");
    EXPECT_EQ(SNbins[10], 50);
    EXPECT_NEAR(MaxSn, 50.0, 1e-9);
}

// The windows' four edge bins each at a level of their own, the bins just
// beyond them loud: a window one bin shorter or longer at any end moves the mean.
TEST_F(SignalToNoise, EachEdgeBinOfTheWindowsCountsOnce) {
    Noise(500, 2.0);
    SetBin(425, 10.0);
    SetBin(450, 20.0);
    SetBin(550, 30.0);
    SetBin(575, 40.0);
    Zmax = 500;
    Max = 2000;
    FFTUn::CalMaxSN();
    const double mean = (48 * 2.0 + 10.0 + 20.0 + 30.0 + 40.0) / 52;
    EXPECT_NEAR(SN, 20 * std::log10(2000 / mean) - 10, 1e-9);
}

struct EdgeCase {
    std::int16_t peak;
    double sn;
};

class SpectrumEdges : public SignalToNoise, public ::testing::WithParamInterface<EdgeCase> {};

// Near the ends only the bins inside 1 .. 2047 count, and the mean is over
// those: a peak of 200 over noise 2 is 30 dB wherever it stands. A peak
// bin out of the spectrum (a frequency left in Zmax) finds no noise: 0.
TEST_P(SpectrumEdges, OnlyBinsOfTheSpectrumCount) {
    const EdgeCase c = GetParam();
    Noise(c.peak, 2.0);
    X[0] = 1e6;          // DC
    X[Asize / 2] = 1e6;  // the half-rate bin
    Zmax = c.peak;
    Max = 200;
    FFTUn::CalMaxSN();
    EXPECT_NEAR(SN, c.sn, 1e-9) << c.peak;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpectrumEdges,
                         ::testing::Values(EdgeCase{30, 30}, EdgeCase{60, 30}, EdgeCase{0, 30}, EdgeCase{2000, 30},
                                           EdgeCase{1990, 30}, EdgeCase{2047, 30}, EdgeCase{5000, 0},
                                           EdgeCase{-200, 0}));

TEST_F(SignalToNoise, NoSignalOrNoNoiseGivesZero) {
    Noise(500, 2.0);
    Zmax = 500;
    Max = 0;
    FFTUn::CalMaxSN();
    EXPECT_EQ(SN, 0.0);
    EXPECT_EQ(StringSN, " 0");
    Noise(500, 0.0);
    Max = 100;
    FFTUn::CalMaxSN();
    EXPECT_EQ(SN, 0.0);
}

TEST_F(SignalToNoise, ManualColourKeepsTheMaximumAndWritesEveryRow) {
    Noise(500, 2.0);
    Zmax = 500;
    Max = 2000;
    FFTUn::CalMaxSN();
    Max = 200;
    LineCnt = 11;
    FFTUn::CalMaxSN();
    EXPECT_NEAR(SN, 30.0, 1e-9);
    EXPECT_NEAR(MaxSn, 50.0, 1e-9);
    EXPECT_EQ(SNbins[10], 50);
    EXPECT_EQ(SNbins[11], 30);
    Max = 2;  // below the noise
    FFTUn::CalMaxSN();
    EXPECT_NEAR(SN, -10.0, 1e-9);
    EXPECT_EQ(StringSN, "-10");
}

// Auto colour writes the row's history once an average is (about to be)
// complete: the maximum over the average, which then starts again.
TEST_F(SignalToNoise, AutoColourWritesTheAveragesMaximum) {
    Auto = true;
    IntegLimit = 4;
    Noise(500, 0.02);  // magnitude 2 at gain 100
    Zmax = 500;
    SNbins[10] = -99;
    const double peaks[] = {2000, 20000, 200};
    for (std::int16_t count = 1; count <= 3; ++count) {
        IntegCnt = count;
        Max = peaks[count - 1];
        FFTUn::CalMaxSN();
        if (count < 3) {
            EXPECT_EQ(SNbins[10], -99) << count;
        }
    }
    EXPECT_NEAR(SN, 30.0, 1e-9);
    EXPECT_EQ(SNbins[10], 70);
    EXPECT_EQ(MaxSn, 0.0);
}

// Rows outside 0 .. 270 write no history, not even into the table's ends.
TEST_F(SignalToNoise, HistoryOnlyForRowsOfTheTable) {
    Noise(500, 2.0);
    Zmax = 500;
    Max = 2000;
    SNbins.fill(-99);
    for (std::int16_t row : {std::int16_t{271}, std::int16_t{-1}, std::int16_t{300}}) {
        LineCnt = row;
        FFTUn::CalMaxSN();
    }
    EXPECT_TRUE(std::all_of(SNbins.begin(), SNbins.end(), [](std::int16_t v) { return v == -99; }));
    LineCnt = 270;
    FFTUn::CalMaxSN();
    EXPECT_EQ(SNbins[270], 50);
    LineCnt = 0;
    FFTUn::CalMaxSN();
    EXPECT_EQ(SNbins[0], 50);
}

}  // namespace
