// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Spec.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Spec {

using namespace Varibl;

namespace {

// A window's factors, computed once for the width they were last asked
// for: the cosines would otherwise cost more than the rest of a pass.
struct Factors {
    std::int32_t width = -1;
    std::vector<double> values;
};

// values[i] = factor(i) for i = 0 .. count - 1, made again when the width changes.
template <typename Factor>
const std::vector<double>& FactorsFor(Factors& table, std::int32_t width, std::int32_t count, Factor factor) {
    if (table.width != width) {
        table.values.assign(count > 0 ? count : 0, 0.0);
        for (std::int32_t i = 0; i < count; ++i) table.values[i] = static_cast<double>(factor(i));
        table.width = width;
    }
    return table.values;
}

}  // namespace

void hamming(Xary& x, std::int16_t n) {
    static Factors table;
    const std::vector<double>& w = FactorsFor(table, n, n, [n](std::int32_t i) {
        return 0.54L - 0.46L * std::cos(2 * std::numbers::pi_v<long double> * i / n);
    });
    for (std::int16_t i = 0; i < n; ++i) x[i] *= w[i];
}

void parzen(Xary& x, std::int16_t n, std::int16_t kind) {
    if (kind != 2) return;  // the triangular kind is the only one there is
    // The centre is 0-based while j counts from 1: the triangle is one sample
    // off centre, kept on purpose.
    const long double c = (n - 1) / 2.0L;
    const long double h = (n + 1) / 2.0L;
    for (std::int16_t j = 1; j <= n; ++j) {
        x[j - 1] = static_cast<double>(x[j - 1] * (1 - std::fabs(j - c) / h));
    }
}

void coswind(Xary& x, std::int16_t n, std::int16_t p) {
    // The product is 16-bit unsigned, as the original computed it.
    const auto product = static_cast<std::uint16_t>(static_cast<std::uint16_t>(n) * static_cast<std::uint16_t>(p));
    const std::int32_t w = product / 10;
    static Factors table;
    // g[j - 1] = 0.5 (1 - cos((j - 1) pi / w)) for j = 1 .. w - 1.
    const std::vector<double>& g = FactorsFor(table, w, w - 1, [w](std::int32_t i) {
        return 0.5L * (1 - std::cos(i * std::numbers::pi_v<long double> / w));
    });
    // From p = 11 the taper can be wider than the samples: it stops at their ends.
    for (std::int32_t j = 1; j <= w - 1 && j <= n; ++j) {
        x[j - 1] *= g[j - 1];
        x[n - j] *= g[j - 1];
    }
}

void ApplyWindow() {
    switch (WindowFilter) {
    case 1:
        parzen(X, 1024, 2);  // tapers only the first 1024 samples, kept on purpose
        break;
    case 2: hamming(X, Asize); break;
    case 3: coswind(X, Asize, 1); break;
    default: break;
    }
}

void CalMagnitude() {
    const std::int16_t level = Auto ? 100 : ColorLevel;
    if (std::fabs(MinInPeak - MaxInPeak) > 1.0) {
        const long double re = X[Z];
        const long double im = X[TotalSamples - Z];
        Mag = static_cast<double>(level * std::sqrt(re * re + im * im));
    } else {
        Mag = 1.0;  // a flat frame is not transformed
    }
}

}  // namespace Spec
