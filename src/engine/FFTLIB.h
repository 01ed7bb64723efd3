// SPDX-License-Identifier: GPL-3.0-or-later
// FFTLIB: the in-place real-valued FFT.
#pragma once

#include <cstdint>

#include "state/Varibl.h"

namespace FFTLIB {

// Forward transform of x[0 .. 2^m - 1] in place, scaled by 1/N.
void rvfft(Varibl::Xary& x, std::int16_t m);

}  // namespace FFTLIB
