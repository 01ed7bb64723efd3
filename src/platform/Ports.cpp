// SPDX-License-Identifier: GPL-3.0-or-later
// I/O ports: the sound card and the DMA controller; nothing else is fitted.
#include "platform/Ports.h"

#include "platform/sound/SoundCard.h"

namespace Ports {

std::uint8_t In(std::uint16_t port) { return SoundCard::Handles(port) ? SoundCard::In(port) : 0; }

void Out(std::uint16_t port, std::uint8_t value) {
    if (SoundCard::Handles(port)) SoundCard::Out(port, value);
}

}  // namespace Ports
