// SPDX-License-Identifier: GPL-3.0-or-later
// The program's view of the machine's leave request.
#include "platform/Session.h"

#include <cstdio>

#include "platform/Crt.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"

namespace Session {

// Relays the machine's leave state, pass count and controller setting, waits for keys, and writes
// messages to stderr.
bool LeaveRequested() { return Machine::Internal::Leaving(); }

void PassCompleted() { Machine::Internal::CountPass(); }

bool KeyOrLeave() {
    // The key is tested first, so a waiting key gives true even when leaving is already requested.
    while (!Crt::KeyPressed())
        if (LeaveRequested()) return false;
    return true;
}

bool ControllerReadout() { return Machine::Current().controller_readout; }

void Say(std::string_view text) {
    std::fflush(stdout);
    std::fprintf(stderr, "korvel: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

}  // namespace Session
