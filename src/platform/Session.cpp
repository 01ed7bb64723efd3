// SPDX-License-Identifier: GPL-3.0-or-later
// The program's view of the machine's leave request.
#include "platform/Session.h"

#include "platform/Crt.h"
#include "platform/machine/MachineInternal.h"

namespace Session {

bool LeaveRequested() { return Machine::Internal::Leaving(); }

void PassCompleted() { Machine::Internal::CountPass(); }

bool KeyOrLeave() {
    while (!Crt::KeyPressed())
        if (LeaveRequested()) return false;
    return true;
}

}  // namespace Session
