// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Math87.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance grows with the result: 1e-18 at x = 1, about 7.5e-18 at 3.5e-7, where the
// logarithm is near -6.46.
TEST(Math87, DecimalLogarithmIn80Bits) {
    for (long double x : {1.0L, 2.0L, 10.0L, 1000.0L, 0.001L, 3.5e-7L, 12345.678L}) {
        EXPECT_NEAR(Math87::log10(x), std::log10(x), 1e-18L * (1 + std::fabs(std::log10(x)))) << x;
    }
    EXPECT_EQ(Math87::log10(1.0L), 0.0L);
}

}  // namespace
