// SPDX-License-Identifier: GPL-3.0-or-later
// Ports: byte input and output on the machine's I/O ports (the sound card's
// DSP and the 8237 DMA controller). A port with no device behind it reads 0.
#pragma once

#include <cstdint>

namespace Ports {

std::uint8_t In(std::uint16_t port);
void Out(std::uint16_t port, std::uint8_t value);

}  // namespace Ports
