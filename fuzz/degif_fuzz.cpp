// SPDX-License-Identifier: GPL-3.0-or-later
// The picture decoder on any bytes: it must end, and read and write only
// inside its buffers and the screen, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "FuzzMachine.h"
#include "media/dgif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel_fuzz::RunOnFreshMachine("IN.GIF", data, size, true, [] { dgif::degif("IN.GIF", 0, 0); });
    return 0;
}
