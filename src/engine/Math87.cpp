// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Math87.h"

#include <cmath>

namespace Math87 {

long double log10(long double x) {
    constexpr long double log10of2 = 0.301029995663981195213738894724493026768L;
    // Zero gives minus infinity, a negative x NaN; 8 gives 3 * 0.30103 = 0.90309.
    return std::log2(x) * log10of2;
}

}  // namespace Math87
