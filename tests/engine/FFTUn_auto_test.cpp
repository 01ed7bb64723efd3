// SPDX-License-Identifier: GPL-3.0-or-later
// Auto colour: the running sums, the percentile thresholds and their colours,
// the line rate, and the sort beneath them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "EngineTestUtil.h"
#include "engine/FFTUn.h"

namespace {

using namespace Varibl;
using engine_test::Column;
using engine_test::LineTest;
using engine_test::SetBin;

class AutoColour : public LineTest {
protected:
    void SetUp() override {
        LineTest::SetUp();
        Auto = true;
    }
    // Bin z drawn alone in its column, or in a column shared with a bin
    // drawn before it.
    static bool LastInColumn(int z) { return Column(z + 1) != Column(z); }
    static bool AloneInColumn(int z) { return LastInColumn(z) && Column(z - 1) != Column(z); }
};

// Deviations from the line's median, divided by IntegLimit and rounded
// (halves to even), are added above the median and taken off below it;
// a magnitude of 32656 or more counts as 3600.
TEST_F(AutoColour, SumsAddRoundedDeviationsFromTheMedian) {
    IntegLimit = 2;
    for (int z = MinZ; z <= MaxZ; ++z) SetBin(z, 0.5);  // magnitude 50 in auto colour
    SetBin(300, 0.5703125);                             // 57.03: 7 above
    SetBin(301, 0.4296875);                             // 42.97: 7 below
    SetBin(303, 0.55);                                  // 55
    SetBin(304, 400);                                   // 40000: capped at 3600
    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(FFTUn::MedianMag, 50);
    EXPECT_EQ(FFTcum[300], 4);  // 3.5 rounds to 4
    EXPECT_EQ(FFTcum[301], -4);
    EXPECT_EQ(FFTcum[303], 2);  // 2.5 rounds to 2
    EXPECT_EQ(FFTcum[304], 1775);
    EXPECT_EQ(IntegCnt, 1);
    EXPECT_EQ(ColumnsNot(kUnset), 0) << "the first of two transforms draws nothing";

    // The second ends the average: sums 8, 4 and 3550 lie above the top
    // threshold (0, like most sums), -8 below the lowest; 0 draws nothing.
    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(FFTUn::PosMag4, 0);
    EXPECT_EQ(Pixel(Column(300)), Colors[14]);
    EXPECT_EQ(Pixel(Column(301)), Colors[0]);
    EXPECT_EQ(Pixel(Column(600)), kUnset);
    EXPECT_EQ(IntegCnt, 0);
    EXPECT_TRUE(std::all_of(FFTcum.begin() + MinZ, FFTcum.begin() + MaxZ + 1, [](std::int16_t v) { return v == 0; }));
}

// Sums 0 .. 650 over the narrow band (bin 125 + v holds v); a flat frame
// adds nothing, so the thresholds are percentiles of exactly these sums.
TEST_F(AutoColour, ThresholdsArePercentilesOfTheSums) {
    MinInPeak = MaxInPeak = 0;
    for (int v = 0; v <= 650; ++v) FFTcum[MinZ + v] = static_cast<std::int16_t>(v);
    std::shuffle(FFTcum.begin() + MinZ, FFTcum.begin() + MaxZ + 1, std::mt19937(5));
    const List sums = FFTcum;

    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(FFTUn::MedianMag, 325);
    EXPECT_EQ(FFTUn::NegMag1, 81);   // 650 div 8
    EXPECT_EQ(FFTUn::NegMag2, 162);  // 650 div 4
    EXPECT_EQ(FFTUn::MidMag, 325);
    EXPECT_EQ(FFTUn::PosMag1, 630);  // 650 - 650 div 32
    EXPECT_EQ(FFTUn::PosMag2, 640);
    EXPECT_EQ(FFTUn::PosMag3, 645);
    EXPECT_EQ(FFTUn::PosMag4, 647);

    struct Band {
        std::int16_t sum;
        int slot;  // -1: draws nothing
    };
    for (const Band& b : {Band{0, 0}, Band{80, 0}, Band{81, -1}, Band{82, 1}, Band{162, 1}, Band{163, 2}, Band{325, 2},
                          Band{326, 3}, Band{630, 3}, Band{631, 4}, Band{640, 4}, Band{641, 5}, Band{645, 5},
                          Band{646, 15}, Band{647, 15}, Band{648, 14}, Band{650, 14}}) {
        const int z = static_cast<int>(std::find(sums.begin() + MinZ, sums.begin() + MaxZ + 1, b.sum) - sums.begin());
        if (b.slot < 0) {
            ASSERT_TRUE(AloneInColumn(z)) << "pick another shuffle: sum " << b.sum << " shares its column";
            EXPECT_EQ(Pixel(Column(z)), kUnset) << "sum " << b.sum;
        } else {
            if (!LastInColumn(z)) continue;  // drawn over by the next bin
            EXPECT_EQ(Pixel(Column(z)), Colors[b.slot]) << "sum " << b.sum;
        }
    }
}

struct RateCase {
    std::int16_t integ_limit;
    int drawing_pass;  // the pass that ends the first average
};

class LineRate : public AutoColour, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LineRate, DrawsWhenTheAverageEnds) {
    const RateCase c = GetParam();
    IntegLimit = c.integ_limit;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> part(-2.0, 2.0);
    for (int pass = 1; pass <= 2 * c.drawing_pass; ++pass) {
        for (int z = MinZ; z <= MaxZ; ++z) SetBin(z, part(rng), part(rng));
        FillRow(kUnset);
        FFTUn::PlotAutoColorSpec();
        const bool ends = pass % c.drawing_pass == 0;
        const bool cleared =
            std::all_of(FFTcum.begin() + MinZ, FFTcum.begin() + MaxZ + 1, [](std::int16_t v) { return v == 0; });
        if (ends) {
            EXPECT_GT(ColumnsNot(kUnset), 600) << "pass " << pass;
            EXPECT_TRUE(cleared) << "pass " << pass;
            EXPECT_EQ(IntegCnt, 0) << "pass " << pass;
        } else {
            EXPECT_EQ(ColumnsNot(kUnset), 0) << "pass " << pass;
            EXPECT_FALSE(cleared) << "pass " << pass;
            EXPECT_EQ(IntegCnt, pass % c.drawing_pass) << "pass " << pass;
        }
    }
}

// A configuration file's 0 averages like 1 and never divides by 0.
INSTANTIATE_TEST_SUITE_P(Limits, LineRate,
                         ::testing::Values(RateCase{1, 1}, RateCase{4, 4}, RateCase{0, 1}, RateCase{-3, 1}));

// A limit lowered below the running count (the operator's F7) still ends the
// average at the next transform.
TEST_F(AutoColour, LimitLoweredBelowTheCountEndsTheAverage) {
    IntegLimit = 3;
    IntegCnt = 5;
    SetBin(300, 1);
    FFTUn::PlotAutoColorSpec();
    EXPECT_EQ(IntegCnt, 0);
}

// Wide band: each odd bin and its right neighbour share a column; the one
// with the larger sum draws. Plain sums rise with the bin.
TEST_F(AutoColour, WideBandDrawsTheOddBinOrItsLargerNeighbour) {
    WideBnd = true;
    FFTUn::InputSampleTotal();
    MinInPeak = MaxInPeak = 0;
    for (int z = MinZ; z <= MaxZ; ++z) FFTcum[z] = static_cast<std::int16_t>(z);
    FFTcum[301] = 5000;  // larger than its right neighbour 302
    FFTcum[402] = 5000;  // larger than its left neighbour 401
    FillRow(kUnset);
    FFTUn::PlotAutoColorSpec();
    ASSERT_EQ(Column(301), Column(302));
    ASSERT_EQ(Column(401), Column(402));
    EXPECT_EQ(Pixel(Column(301)), Colors[14]);
    EXPECT_EQ(Pixel(Column(402)), Colors[14]);
    EXPECT_EQ(Pixel(Column(601)), Colors[2]) << "bin 602's plain sum, between NegMag2 and MidMag";
}

class QuickSort : public ::testing::TestWithParam<int> {};

TEST_P(QuickSort, SortsTheSliceOnly) {
    const int spread = GetParam();
    std::mt19937 rng(static_cast<unsigned>(spread));
    std::uniform_int_distribution<int> value(-spread, spread);
    List a{};
    for (auto& v : a) v = static_cast<std::int16_t>(value(rng));
    List expected = a;
    std::sort(expected.begin() + 95, expected.begin() + 1376);
    FFTUn::sort(a, 95, 1375);
    EXPECT_EQ(a, expected);
}

INSTANTIATE_TEST_SUITE_P(Spreads, QuickSort, ::testing::Values(0, 1, 5, 300, 32767));

TEST(QuickSortShapes, SortedReversedAndSingle) {
    List a{};
    for (int i = 0; i < 1561; ++i) a[i] = static_cast<std::int16_t>(i);
    List sorted = a;
    FFTUn::sort(a, 0, 1560);
    EXPECT_EQ(a, sorted);
    std::reverse(a.begin(), a.end());
    FFTUn::sort(a, 0, 1560);
    EXPECT_EQ(a, sorted);
    a[7] = -1;
    FFTUn::sort(a, 7, 7);
    EXPECT_EQ(a[7], -1);
}

}  // namespace
