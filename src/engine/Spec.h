// SPDX-License-Identifier: GPL-3.0-or-later
// Spec: the windows applied to a frame before the transform, and the display
// magnitude of one bin of the transformed frame.
#pragma once

#include <cstdint>

#include "state/Varibl.h"

namespace Spec {

// Each multiplies x[0 .. n-1] by its window, in place.
void hamming(Varibl::Xary& x, std::int16_t n);
void parzen(Varibl::Xary& x, std::int16_t n, std::int16_t kind);  // kind 2: triangular
void coswind(Varibl::Xary& x, std::int16_t n, std::int16_t p);    // cosine taper, p tenths of n

// The window chosen by WindowFilter, applied to X.
void ApplyWindow();

// Mag for bin Z of the transformed X.
void CalMagnitude();

}  // namespace Spec
