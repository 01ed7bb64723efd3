// SPDX-License-Identifier: GPL-3.0-or-later
// Math87: the decimal logarithm in the coprocessor's 80-bit precision.
#pragma once

namespace Math87 {

// Decimal logarithm: log2(x) * log10(2).
long double log10(long double x);

}  // namespace Math87
