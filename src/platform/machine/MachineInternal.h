// SPDX-License-Identifier: GPL-3.0-or-later
// What the machine's own files share: the leave request and its limits, the
// running backend. Internal to the platform.
#pragma once

#include <cstdint>

namespace Backend {
class Backend;
}

namespace Machine::Internal {

// Clears the leave request and sets the limits of --passes and --seconds
// (0: none).
void ResetLeave(std::int64_t passes, double seconds);
// Sets the leave request once --seconds of program clock have passed.
void CheckTimeLimit();
// True once leave was asked for (the --seconds limit checked first).
bool Leaving();
// One run-loop pass ended (counted for --passes).
void CountPass();
// True when --passes is set and no pass has ended since `since_us`.
bool PassesStalledSince(std::int64_t since_us);
// Run-loop passes ended since boot.
std::int64_t PassesDone();
// The time (machine clock) at which leave was first requested, or -1.
std::int64_t LeaveRequestedAt_us();
// SIGINT, SIGTERM and SIGHUP ask for the leave; a second signal ends the
// process.
void InstallSignalHandlers();
void RestoreSignalHandlers();
// The signal that asked for the leave; 0 when none did.
int LeaveSignal();
// `undo` (async-signal-safe, or null) runs before a second signal ends the
// process at once: a terminal's modes are given back that way.
void BeforeAbruptEnd(void (*undo)());

// Headless runs end the process when the program has not left some time
// after the leave request (it may wait in a dialog that ignores it).
void EnableLeaveBackstop(bool enable);

// Boot: the poll starts afresh (its frame pacing and what it has seen) and
// the sound card's count reads reach it.
void ResetPoll();

// The running backend; null before boot and after shutdown.
Backend::Backend* CurrentBackend();

}  // namespace Machine::Internal
