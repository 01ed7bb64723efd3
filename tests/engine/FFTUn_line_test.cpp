// SPDX-License-Identifier: GPL-3.0-or-later
// The manual-colour waterfall line: colour table, pixel mapping, wide-band
// pairing, the peak with band limits and gate, and the gain steps.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "EngineTestUtil.h"
#include "engine/FFTUn.h"
#include "support/MachineFixture.h"

namespace {

using namespace Varibl;
using engine_test::Column;
using engine_test::LineTest;
using engine_test::SetBin;

constexpr std::uint16_t kMarker = 12;

struct LevelCase {
    std::int16_t gain;  // ColorLevel
    double amplitude;   // |X_Z| / N
    double level;       // the level the bin is drawn and ranked at
    int slot;
};

class ColourTable : public LineTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ColourTable, LevelPicksTheSlot) {
    const LevelCase c = GetParam();
    ColorLevel = c.gain;
    SetBin(400, c.amplitude);
    const auto expected = static_cast<std::uint16_t>(Colors[c.slot]);
    const auto before = static_cast<std::uint16_t>((expected + 1) % 16);
    FillRow(before);
    Z = 400;
    FFTUn::WritePixels();
    EXPECT_EQ(Mag, c.level);
    EXPECT_EQ(Max, c.level);
    EXPECT_EQ(ColumnsNot(before), 1);
    EXPECT_EQ(Pixel(Column(400)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ColourTable,
    ::testing::Values(LevelCase{1, 0, 0, 0}, LevelCase{1, 20, 20, 0}, LevelCase{1, 21, 21, 1}, LevelCase{1, 30, 30, 1},
                      LevelCase{1, 31, 31, 2}, LevelCase{1, 40, 40, 2}, LevelCase{1, 41, 41, 3},
                      LevelCase{1, 50, 50, 3}, LevelCase{1, 51, 51, 4}, LevelCase{1, 75, 75, 4},
                      LevelCase{1, 76, 76, 5}, LevelCase{1, 100, 100, 5}, LevelCase{1, 101, 101, 6},
                      LevelCase{150, 1.0, 150, 6}, LevelCase{150, 1.007, 151, 7}, LevelCase{1, 180, 180, 7},
                      LevelCase{1, 181, 181, 8}, LevelCase{1, 251, 251, 8}, LevelCase{1, 252, 252, 9},
                      LevelCase{1, 500, 500, 9}, LevelCase{1, 501, 501, 10}, LevelCase{1, 1000, 1000, 10},
                      LevelCase{1, 1001, 1001, 11}, LevelCase{1, 2500, 2500, 11}, LevelCase{1, 2501, 2501, 12},
                      LevelCase{1, 3000, 3000, 12}, LevelCase{1, 3001, 3001, 13}, LevelCase{1, 3250, 3250, 13},
                      LevelCase{1, 3251, 3251, 14}, LevelCase{1, 3500, 3500, 14}, LevelCase{1, 3501, 3501, 15},
                      LevelCase{1, 32655, 32655, 15},
                      // Too strong for the table: capped at 3600, drawn white.
                      LevelCase{1, 32656, 3600, 15}, LevelCase{2, 1e6, 3600, 15},
                      // Rounding halves to even.
                      LevelCase{2, 10.25, 20, 0}, LevelCase{2, 10.75, 22, 1}));

TEST_F(LineTest, AutoSumsGoThroughTheSameTableNegativeIsWhite) {
    Auto = true;
    for (auto [sum, slot] : {std::pair<std::int16_t, int>{-3, 15}, {151, 7}, {20, 0}}) {
        FFTcum[400] = sum;
        FillRow(kUnset);
        Z = 400;
        FFTUn::WritePixels();
        EXPECT_EQ(Pixel(Column(400)), Colors[slot]) << sum;
        EXPECT_EQ(Mag, sum);
    }
}

TEST_F(LineTest, NarrowBandBinsSpanTheWholeRow) {
    ColorLevel = 1;
    SetBin(125, 4000);
    SetBin(775, 4000);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Pixel(0), Graph::White);
    EXPECT_EQ(Pixel(1), Graph::Black);
    EXPECT_EQ(Pixel(638), Graph::Black);
    EXPECT_EQ(Pixel(639), Graph::White);
    EXPECT_EQ(ColumnsNot(Graph::Black), 2) << "every column drawn, only the two end bins bright";
}

// Wide band: bin 95 draws at column 0 and bin 1374 at column 639; the top
// bin lands at 640 (1280 x 640 / 1281 = 639.5004), one past the window, and
// is clipped, though it can still be the peak.
TEST_F(LineTest, WideBandColumns) {
    WideBnd = true;
    FFTUn::InputSampleTotal();
    ColorLevel = 1;
    FillRow(kUnset);
    SetBin(95, 4000);
    SetBin(97, 1);  // keeps bin 96 from drawing over column 0
    SetBin(1374, 4000);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Pixel(0), Graph::White);
    EXPECT_EQ(Pixel(639), Graph::White);
    EXPECT_EQ(ColumnsNot(Graph::Black), 2);

    engine_test::TransformedFrame();
    FillRow(kUnset);
    SetBin(1375, 4000);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(ColumnsNot(Graph::Black), 0) << "no column shows the top bin";
    EXPECT_EQ(Zmax, 1375);
}

class BandSwitch : public MachineTest {
protected:
    void SetUp() override {
        korvel_test::ResetProgramState();
        MachineTest::SetUp();
        korvel_test::StartGraphics();
        FFTUn::InputSampleTotal();
    }
    void TearDown() override {
        MachineTest::TearDown();
        korvel_test::ResetProgramState();
    }
};

TEST_F(BandSwitch, FlipsTheBandAndClearsTheScreen) {
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::PutPixel(300, 200, kMarker);
    Period = 0.25f;
    FFTUn::FlipBWswitch();
    EXPECT_TRUE(WideBnd);
    EXPECT_EQ(Period, 0.5f);
    EXPECT_EQ(MinFreq, 190);
    EXPECT_EQ(MaxFreq, 2750);
    EXPECT_EQ(MinZ, 95);
    EXPECT_EQ(MaxZ, 1375);
    EXPECT_EQ(Ztotal, 1281);
    EXPECT_FLOAT_EQ(XStep, 640.0f / 1281.0f);
    Graph::SetViewPort(0, 0, 639, 349, true);
    EXPECT_NE(Graph::GetPixel(300, 200), kMarker) << "the waterfall was cleared";

    FFTUn::FlipBWswitch();
    EXPECT_FALSE(WideBnd);
    EXPECT_EQ(MinZ, 125);
    EXPECT_EQ(MaxZ, 775);
    EXPECT_EQ(Ztotal, 651);
}

struct PairCase {
    double re200, im200, re201;
    std::int16_t peak;
};

class WideBandPairs : public LineTest, public ::testing::WithParamInterface<PairCase> {};

// Two bins a pixel: an even bin draws only if its real part is not below the
// next bin's, an odd one only if not below the previous bin's; only drawn
// bins can become the peak.
TEST_P(WideBandPairs, OnlyTheLargerRealPartDraws) {
    const PairCase c = GetParam();
    WideBnd = true;
    FFTUn::InputSampleTotal();
    ColorLevel = 1;
    SetBin(200, c.re200, c.im200);
    SetBin(201, c.re201);
    SetBin(203, 1);  // keeps bin 202 from drawing over bin 201's column
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, c.peak);
    if (c.peak == 201) {
        ASSERT_NE(Column(200), Column(201));
        EXPECT_EQ(Pixel(Column(201)), Colors[1]);  // level 30
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WideBandPairs,
                         ::testing::Values(PairCase{10, 1000, 30, 201},  // larger magnitude, smaller real part
                                           PairCase{40, 1000, 30, 200},
                                           PairCase{30, 0, 30, 200}));  // equal: both draw, the first leads

TEST_F(LineTest, PeakIsTheStrongestDrawnBin) {
    ColorLevel = 2;
    SetBin(300, 40);
    SetBin(301, 0, -45);
    SetBin(700, 44);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, 301);
    EXPECT_EQ(Max, 90);
}

struct BandCase {
    std::int16_t strong_bin;
    std::int16_t manual_peak;
};

class BandLimits : public LineTest, public ::testing::WithParamInterface<BandCase> {};

// The lines stand at 250 and 1000 Hz (bins 125 and 500): in manual colour a
// stronger bin outside them never becomes the peak; in auto colour it does.
TEST_P(BandLimits, RestrictThePeakInManualColourOnly) {
    const BandCase c = GetParam();
    bndlimit = true;
    fq = 250;
    fqoffset = 1000;
    ColorLevel = 1;
    SetBin(300, 1);
    SetBin(c.strong_bin, 9);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, c.manual_peak);

    Auto = true;
    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(Zmax, c.strong_bin);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandLimits,
                         ::testing::Values(BandCase{600, 300}, BandCase{501, 300}, BandCase{500, 500},
                                           BandCase{125, 125}, BandCase{124 + 640, 300}));

TEST_F(LineTest, WithoutBandLimitsTheStrongestBinWins) {
    fq = 250;
    fqoffset = 1000;  // ignored while bndlimit is off
    ColorLevel = 1;
    SetBin(300, 1);
    SetBin(600, 9);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, 600);
}

TEST_F(LineTest, ClosedGateDrawsNothingButTheLineIsMeasured) {
    DelayGateOpen = false;
    ColorLevel = 1;
    for (int z = MinZ; z <= MaxZ; ++z) SetBin(z, 1);
    SetBin(450, 500);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(ColumnsNot(kUnset), 0);
    EXPECT_EQ(Max, 500);
    EXPECT_EQ(Zmax, 450);
    FFTUn::CalMaxSN();
    EXPECT_NEAR(SN, 20 * std::log10(500.0) - 10, 1e-9);
    EXPECT_EQ(SNbins[LineCnt], 44);

    Auto = true;
    SetBin(460, 800);
    FFTUn::PlotAutoColorSpec();  // IntegLimit 1: this pass ends an average
    EXPECT_EQ(ColumnsNot(kUnset), 0);
    EXPECT_EQ(Zmax, 460);
    EXPECT_EQ(Max, 80000);
}

// The run loop leaves Zmax in hertz; a line in which no bin exceeds 0 keeps
// the previous peak bin instead of taking that number as a bin.
TEST_F(LineTest, LineWithoutSignalKeepsThePreviousPeakBin) {
    ColorLevel = 1;
    SetBin(300, 50);
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, 300);
    Zmax = 600;  // converted to hertz by the run loop
    engine_test::TransformedFrame();
    FFTUn::PlotColorSpec();
    EXPECT_EQ(Zmax, 300);
    EXPECT_EQ(Max, 0);
    Zmax = 600;
    Auto = true;
    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(Zmax, 300);
}

struct GainCase {
    std::int16_t from;
    bool up;
    std::int16_t to;
};

class GainSteps : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainSteps, StepByTheLevel) {
    const GainCase c = GetParam();
    ColorLevel = c.from;
    if (c.up) {
        FFTUn::IncreaseColor();
    } else {
        FFTUn::DecreaseColor();
    }
    EXPECT_EQ(ColorLevel, c.to);
    ColorLevel = 150;
}

INSTANTIATE_TEST_SUITE_P(Cases, GainSteps,
                         ::testing::Values(GainCase{95, true, 100}, GainCase{100, true, 115}, GainCase{5, true, 10},
                                           GainCase{100, false, 95}, GainCase{115, false, 100},
                                           GainCase{101, false, 86}, GainCase{10, false, 5}, GainCase{9, false, 9},
                                           // The top step never wraps past 32767.
                                           GainCase{32752, true, 32767}, GainCase{32755, true, 32755},
                                           GainCase{32767, true, 32767}));

}  // namespace
