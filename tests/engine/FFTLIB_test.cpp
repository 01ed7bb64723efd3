// SPDX-License-Identifier: GPL-3.0-or-later
// The transform against FFTW, and the layout of its output for simple frames.
#include "engine/FFTLIB.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Varibl::Xary;

constexpr int N = 4096;

class FftOracle : public ::testing::TestWithParam<int> {};

// x[k] = Re X_k / N for 0 <= k <= N/2, x[N-k] = Im X_k / N for 1 <= k < N/2,
// each bin to 1e-9 of its magnitude.
TEST_P(FftOracle, MatchesFftwOnRandomFrames) {
    const int m = GetParam();
    const int n = 1 << m;
    std::mt19937 rng(static_cast<unsigned>(m));
    std::uniform_real_distribution<double> sample(-128.0, 127.0);
    std::vector<double> in(n);
    Xary x{};
    for (int i = 0; i < n; ++i) x[i] = in[i] = sample(rng);
    x[N] = 123.0;  // never touched

    std::vector<fftw_complex> out(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);

    FFTLIB::rvfft(x, static_cast<std::int16_t>(m));

    for (int k = 0; k <= n / 2; ++k) {
        const double re = out[k][0] / n;
        const double im = (k == 0 || k == n / 2) ? 0.0 : out[k][1] / n;
        const double tolerance = 1e-9 * std::hypot(re, im);
        EXPECT_NEAR(x[k], re, tolerance) << "real part of bin " << k;
        if (k != 0 && k != n / 2) {
            EXPECT_NEAR(x[n - k], im, tolerance) << "imaginary part of bin " << k;
        }
    }
    EXPECT_EQ(x[N], 123.0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FftOracle, ::testing::Values(1, 2, 3, 4, 5, 8, 11, 12));

Xary Tone(double amplitude, int bin, bool sine) {
    Xary x{};
    for (int t = 0; t < N; ++t) {
        const double phase = 2 * std::numbers::pi * bin * t / N;
        x[t] = amplitude * (sine ? std::sin(phase) : std::cos(phase));
    }
    return x;
}

TEST(FftLayout, CosineLandsInTheRealPartOfItsBin) {
    for (int bin : {1, 300, 775, 2047}) {
        Xary x = Tone(40.0, bin, false);
        FFTLIB::rvfft(x, 12);
        EXPECT_NEAR(x[bin], 20.0, 1e-9) << bin;
        EXPECT_NEAR(x[N - bin], 0.0, 1e-9) << bin;
        EXPECT_NEAR(x[bin + 1], 0.0, 1e-9) << bin;
        EXPECT_NEAR(x[0], 0.0, 1e-9) << bin;
    }
}

TEST(FftLayout, SineLandsNegativeInTheImaginaryPart) {
    for (int bin : {1, 300, 2047}) {
        Xary x = Tone(40.0, bin, true);
        FFTLIB::rvfft(x, 12);
        EXPECT_NEAR(x[N - bin], -20.0, 1e-9) << bin;
        EXPECT_NEAR(x[bin], 0.0, 1e-9) << bin;
    }
}

TEST(FftLayout, ConstantGoesToBinZeroOnly) {
    Xary x{};
    for (int t = 0; t < N; ++t) x[t] = -7.0;
    FFTLIB::rvfft(x, 12);
    EXPECT_DOUBLE_EQ(x[0], -7.0);
    for (int k = 1; k < N; ++k) ASSERT_NEAR(x[k], 0.0, 1e-12) << k;
}

TEST(FftLayout, ZeroStaysExactlyZero) {
    Xary x{};
    FFTLIB::rvfft(x, 12);
    for (int k = 0; k < N; ++k) ASSERT_EQ(x[k], 0.0) << k;
}

// The 1/N scaling lowers the binary exponent; a value whose exponent field is
// below 12 is left unscaled. A unit impulse of 2^-1015 (field 8) transforms
// to 2^-1015 in every real part, and stays so.
TEST(FftLayout, ValuesBelowTheScalingExponentStayUnscaled) {
    Xary x{};
    const double small = std::ldexp(1.0, -1015);
    x[0] = small;
    FFTLIB::rvfft(x, 12);
    for (int k = 0; k <= N / 2; ++k) ASSERT_NEAR(x[k], small, 1e-9 * small) << k;
    for (int k = N / 2 + 1; k < N; ++k) ASSERT_NEAR(x[k], 0.0, 1e-9 * small) << k;
}

}  // namespace
