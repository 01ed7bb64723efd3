// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' sample factors and the display magnitude.
#include "engine/Spec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace {

using namespace Varibl;

constexpr double pi = std::numbers::pi;

// Fills the global X with samples and keeps a copy, so that after a window has run in place each
// sample's factor is the quotient of the two. A test can therefore apply only one changing window
// per SetUp; a second would multiply onto the first.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> sample(-128.0, 127.0);
        for (int i = 0; i < Asize; ++i) original[i] = sample(rng);
        // The element past the last sample is a marker: a window that runs one index too far
        // changes it.
        original[Asize] = 55.0;
        X = original;
    }
    void TearDown() override { WindowFilter = 0; }

    void Apply(std::int16_t filter) {
        WindowFilter = filter;
        Spec::ApplyWindow();
    }
    // Needs a nonzero original sample. Where the factor itself is 0 the tests compare X directly,
    // as a relative tolerance around 0 would be 0.
    double Factor(int i) const { return X[i] / original[i]; }
    // The expected factors are computed here in 64 bits, with cancellation.
    void ExpectFactor(int i, double expected) const {
        EXPECT_NEAR(Factor(i), expected, 1e-12 * std::fabs(expected)) << "sample " << i;
    }

    Xary original{};
};

TEST_F(WindowTest, TriangularTapersOnlyTheFirst1024Samples) {
    Apply(1);
    ExpectFactor(0, 1 - 510.5 / 512.5);
    ExpectFactor(510, 1 - 0.5 / 512.5);
    ExpectFactor(511, 1 - 0.5 / 512.5);
    EXPECT_EQ(X[1023], 0.0);
    for (int i = 1024; i <= Asize; ++i) ASSERT_EQ(X[i], original[i]) << i;
}

TEST_F(WindowTest, HammingOverTheWholeFrame) {
    Apply(2);
    // The cosine's period is 4096, not 4095, so sample 4095 mirrors sample 1 and the factor 1.0
    // falls exactly on sample 2048.
    for (int i : {0, 1, 1024, 2048, 3000, 4095}) {
        ExpectFactor(i, 0.54 - 0.46 * std::cos(2 * pi * i / 4096));
    }
    ExpectFactor(0, 0.08);
    ExpectFactor(2048, 1.0);
    EXPECT_EQ(X[Asize], original[Asize]);
}

TEST_F(WindowTest, CosineTapers408SamplesAtEachEnd) {
    Apply(3);
    EXPECT_EQ(X[0], 0.0);
    EXPECT_EQ(X[4095], 0.0);
    // With a width of 409 the angle at i samples from either end is i * pi / 409. Sample 4094 is
    // one from the end, 3688 is 407 from it, so each shares its factor with 1 or 407.
    ExpectFactor(1, 0.5 * (1 - std::cos(pi / 409)));
    ExpectFactor(4094, 0.5 * (1 - std::cos(pi / 409)));
    ExpectFactor(407, 0.5 * (1 - std::cos(407 * pi / 409)));
    ExpectFactor(3688, 0.5 * (1 - std::cos(407 * pi / 409)));
    for (int i = 408; i <= 3687; ++i) ASSERT_EQ(X[i], original[i]) << i;
    EXPECT_EQ(X[Asize], original[Asize]);
}

TEST_F(WindowTest, NoWindowForOtherChoices) {
    // X is not refilled between the choices, since none of them may change it.
    for (std::int16_t filter : {0, 4, -1}) {
        Apply(filter);
        EXPECT_EQ(X, original) << filter;
    }
}

// coswind's width is a 16-bit unsigned product: 4096 * 20 wraps to 16384,
// so the taper is 1638 wide, not 8192.
TEST_F(WindowTest, CosineWidthIsA16BitProduct) {
    Spec::coswind(X, 4096, 20);
    ExpectFactor(1636, 0.5 * (1 - std::cos(1636 * pi / 1638)));
    // Samples 0 to 1636 are tapered, one fewer than the width. At the far end 4096 - 1638 = 2458
    // is likewise the first one left alone; a width of 8192 would scale both.
    EXPECT_EQ(X[1637], original[1637]);
    EXPECT_EQ(X[2458], original[2458]);
}

// From p = 11 the taper is wider than the n samples; it stops at their
// ends, touching nothing outside them. Each sample then carries a factor
// from both ends: sample i those of j = i + 1 and j = n - i (w = 6144).
TEST(CosineWindow, TaperWiderThanTheSamplesStaysInsideThem) {
    struct Guarded {
        std::array<double, 8192> before;
        Xary x;
        std::array<double, 8192> after;
    };
    auto g = std::make_unique<Guarded>();
    g->before.fill(7.0);
    g->after.fill(7.0);
    // With every sample at 1.0, the result is the product of the factors itself.
    g->x.fill(1.0);
    Spec::coswind(g->x, 4096, 15);
    EXPECT_TRUE(std::all_of(g->before.begin(), g->before.end(), [](double v) { return v == 7.0; }));
    EXPECT_TRUE(std::all_of(g->after.begin(), g->after.end(), [](double v) { return v == 7.0; }));
    EXPECT_EQ(g->x[Asize], 1.0);
    const auto factor = [](int j) { return 0.5 * (1 - std::cos((j - 1) * pi / 6144)); };
    // Sample 2048 gets about 0.25 from each end, as cos(pi / 3) = 0.5, so about 0.0625; samples 0
    // and 4095 get 0 from their nearer end.
    for (int i : {0, 1, 2048, 4095}) {
        EXPECT_NEAR(g->x[i], factor(i + 1) * factor(4096 - i), 1e-12) << "sample " << i;
    }
}

class MagnitudeTest : public ::testing::Test {
protected:
    void SetUp() override {
        X = {};
        Z = 300;
        // The two elements for Z = 300 combine to sqrt(9 + 16) = 5, which the gain then
        // multiplies: 5 * 150 = 750, or 5 * 100 = 500 in auto colour.
        X[300] = 3.0;
        X[Asize - 300] = -4.0;
        MinInPeak = -20;
        MaxInPeak = 20;
        TotalSamples = Asize;
    }
    void TearDown() override {
        Auto = false;
        ColorLevel = 150;
    }
};

TEST_F(MagnitudeTest, ScaledByTheManualGainOrBy100InAutoColour) {
    ColorLevel = 150;
    Auto = false;
    Spec::CalMagnitude();
    EXPECT_DOUBLE_EQ(Mag, 750.0);
    Auto = true;
    Spec::CalMagnitude();
    EXPECT_DOUBLE_EQ(Mag, 500.0);
}

TEST_F(MagnitudeTest, FlatFrameIsExactlyOneWhateverTheGain) {
    // A spread of exactly 1 still counts as flat, and then neither the 5 in X nor the gain has any
    // effect.
    for (double spread : {0.0, 1.0}) {
        MinInPeak = 5;
        MaxInPeak = 5 + spread;
        for (std::int16_t level : {1, 150, 2000}) {
            ColorLevel = level;
            Auto = false;
            Spec::CalMagnitude();
            EXPECT_EQ(Mag, 1.0) << spread << " " << level;
        }
        Auto = true;
        Spec::CalMagnitude();
        EXPECT_EQ(Mag, 1.0) << spread;
    }
    // MinInPeak is still 5 from the loop, so the spread is just over 1 and the gain applies again:
    // 5 * 2 = 10.
    MaxInPeak = 6.0000001;  // just above flat
    ColorLevel = 2;
    Auto = false;
    Spec::CalMagnitude();
    EXPECT_DOUBLE_EQ(Mag, 10.0);
}

}  // namespace
