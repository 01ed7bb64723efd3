// SPDX-License-Identifier: GPL-3.0-or-later
// Session: the machine's requests to end the program in an orderly way
// (window closed, SIGINT, SIGTERM, --passes, --seconds, a script's quit),
// the program's own command-line switch, and its lines on standard error.
#pragma once

#include <string_view>

namespace Session {

// True once the machine asks the program to leave as the operator would.
bool LeaveRequested();
// The program reports the end of each run-loop pass (counted for --passes).
void PassCompleted();
// A dialog's wait for a key: true once a key is queued, false when a leave
// is asked for first (the dialog then takes its own cancel path).
bool KeyOrLeave();
// --controller-readout: the antenna controller's readout is wanted.
bool ControllerReadout();
// One line on standard error, "korvel: " and the text: what the screen
// cannot say (a setting that could not be followed, a file not written).
void Say(std::string_view text);

}  // namespace Session
