// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard side of Crt: key tests and reads are polls, so that waiting
// loops move the sim clock and keep the window served.
#include "platform/Crt.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/Machine.h"

namespace Crt {

bool KeyPressed() {
    bool waiting = Keyboard::Waiting();
    Machine::Poll(Machine::Poller::Keys, waiting);
    return waiting || Keyboard::Waiting();
}

char ReadKey() {
    while (!Keyboard::Waiting()) Machine::Poll(Machine::Poller::Keys, false);
    return Keyboard::Take();
}

void Delay(std::uint16_t ms) { Machine::Wait_ms(ms); }

}  // namespace Crt
