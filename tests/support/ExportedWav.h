// SPDX-License-Identifier: GPL-3.0-or-later
// A recording as the WAV export writes it, for the browser's tests.
#pragma once

#include <cstdint>
#include <string>

namespace korvel_test {

// The 44-byte header (8192 samples/s, 8 bit, mono) claiming `claimed`
// sample bytes, then `samples` bytes of a 1024 Hz square wave (168 and 88,
// four samples each). A header that claims more than follows stands for a
// file cut short.
std::string ExportedWav(std::uint32_t samples, std::uint32_t claimed);

}  // namespace korvel_test
