// SPDX-License-Identifier: GPL-3.0-or-later
// FFTLIB: split-radix real-valued FFT (Sorensen, Jones, Heideman, Burrus,
// 1987), in place, with 0-based indices.
#include "engine/FFTLIB.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace FFTLIB {

namespace {

// Divides by 2^m by lowering the binary exponent; values whose exponent
// field is below m (zero among them) stay as they are.
void ScaleByExponent(double& value, std::int16_t m) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t lowered = exponent >= m ? static_cast<std::uint64_t>(m) << 52 : 0;
    value = std::bit_cast<double>(bits - lowered);
}

struct Twiddle {
    double c, s, cc3, ss3;
};

// The twiddle factors of the stages k = 2 .. m, j = 2 .. N2/8 each, in the
// order the transform uses them: one sine a stage, the rest by the cosine
// recurrence (all angles lie below pi/4, so the sine is the positive root).
// They depend on m alone, so they are made once for the length in use, in
// 80 bits: the square roots of the recurrence lose digits in 64.
const std::vector<Twiddle>& TwiddlesFor(std::int16_t m) {
    static std::int16_t made_for = -1;
    static std::vector<Twiddle> table;
    if (made_for != m) {
        table.clear();
        for (std::int16_t k = 2; k <= m; ++k) {
            const std::ptrdiff_t n2 = std::ptrdiff_t{1} << k;
            const long double e = 2 * std::numbers::pi_v<long double> / static_cast<long double>(n2);
            const long double ss1 = std::sin(e);
            const long double cc1 = std::sqrt(1 - ss1 * ss1);
            long double c = 1;
            long double s = 0;
            for (std::ptrdiff_t j = 2; j <= n2 / 8; ++j) {
                c = c * cc1 - s * ss1;
                s = std::sqrt(1 - c * c);
                table.push_back({static_cast<double>(c), static_cast<double>(s),
                                 static_cast<double>(c * (4 * c * c - 3)),
                                 static_cast<double>(s * (3 - 4 * (1 - c * c)))});
            }
        }
        made_for = m;
    }
    return table;
}

// Bit-reversal permutation.
void BitReverse(Varibl::Xary& x, std::ptrdiff_t n) {
    std::ptrdiff_t j = 0;
    for (std::ptrdiff_t i = 0; i <= n - 2; ++i) {
        if (i < j) std::swap(x[i], x[j]);
        std::ptrdiff_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

}  // namespace

void rvfft(Varibl::Xary& x, std::int16_t m) {
    const std::ptrdiff_t n = std::ptrdiff_t{1} << m;

    BitReverse(x, n);

    // Length-two butterflies.
    std::ptrdiff_t is = 1;
    std::ptrdiff_t id = 4;
    do {
        for (std::ptrdiff_t i0 = is - 1; i0 <= n - 1; i0 += id) {
            const double a = x[i0];
            const double b = x[i0 + 1];
            x[i0] = a + b;
            x[i0 + 1] = a - b;
        }
        is = 2 * id - 1;
        id = 4 * id;
    } while (is < n);

    constexpr double r = std::numbers::sqrt2 / 2;
    const Twiddle* twiddle = TwiddlesFor(m).data();
    std::ptrdiff_t n2 = 2;
    for (std::int16_t k = 2; k <= m; ++k) {
        n2 *= 2;
        const std::ptrdiff_t n4 = n2 / 4;
        const std::ptrdiff_t n8 = n2 / 8;

        // L-shaped butterflies.
        is = 0;
        id = 2 * n2;
        do {
            for (std::ptrdiff_t i = is; i <= n - 1; i += id) {
                std::ptrdiff_t i1 = i;
                std::ptrdiff_t i2 = i1 + n4;
                std::ptrdiff_t i3 = i2 + n4;
                std::ptrdiff_t i4 = i3 + n4;
                double t1 = x[i4] + x[i3];
                x[i4] = x[i4] - x[i3];
                x[i3] = x[i1] - t1;
                x[i1] = x[i1] + t1;
                if (n4 != 1) {
                    i1 += n8;
                    i2 += n8;
                    i3 += n8;
                    i4 += n8;
                    t1 = (x[i3] + x[i4]) * r;
                    const double t2 = (x[i3] - x[i4]) * r;
                    x[i4] = x[i2] - t1;
                    x[i3] = -x[i2] - t1;
                    x[i2] = x[i1] - t2;
                    x[i1] = x[i1] + t2;
                }
            }
            is = 2 * id - n2;
            id = 4 * id;
        } while (is < n);

        // Twiddle butterflies.
        for (std::ptrdiff_t j = 2; j <= n8; ++j) {
            const auto [c, s, cc3, ss3] = *twiddle++;
            is = 0;
            id = 2 * n2;
            do {
                for (std::ptrdiff_t i = is; i <= n - 1; i += id) {
                    const std::ptrdiff_t i1 = i + j - 1;
                    const std::ptrdiff_t i2 = i1 + n4;
                    const std::ptrdiff_t i3 = i2 + n4;
                    const std::ptrdiff_t i4 = i3 + n4;
                    const std::ptrdiff_t i5 = i + n4 - j + 1;
                    const std::ptrdiff_t i6 = i5 + n4;
                    const std::ptrdiff_t i7 = i6 + n4;
                    const std::ptrdiff_t i8 = i7 + n4;
                    const double t1 = x[i3] * c + x[i7] * s;
                    const double t2 = x[i7] * c - x[i3] * s;
                    double t3 = x[i4] * cc3 + x[i8] * ss3;
                    double t4 = x[i8] * cc3 - x[i4] * ss3;
                    const double t5 = t1 + t3;
                    const double t6 = t2 + t4;
                    t3 = t1 - t3;
                    t4 = t2 - t4;
                    const double x1 = x[i1];
                    const double x2 = x[i2];
                    const double x5 = x[i5];
                    const double x6 = x[i6];
                    x[i3] = t6 - x6;
                    x[i8] = t6 + x6;
                    x[i7] = -x2 - t3;
                    x[i4] = x2 - t3;
                    x[i6] = x1 - t5;
                    x[i1] = x1 + t5;
                    x[i2] = x5 + t4;
                    x[i5] = x5 - t4;
                }
                is = 2 * id - n2;
                id = 4 * id;
            } while (is < n);
        }
    }

    for (std::ptrdiff_t i = 0; i < n; ++i) ScaleByExponent(x[i], m);
}

}  // namespace FFTLIB
