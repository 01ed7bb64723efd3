// SPDX-License-Identifier: GPL-3.0-or-later
// The leave request: set by the machine (limits, signals, window, script)
// and read by the program as if the operator had asked to leave.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <iterator>
#include <unistd.h>

#include "platform/machine/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"

namespace {

std::atomic<bool> leave{false};
std::int64_t leave_at_us = -1;
// Set from the signal handler; only a lock-free atomic is safe there.
std::atomic<int> signals_seen{0};
std::atomic<int> first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// What must be undone before the process ends at once (the terminal's modes).
std::atomic<void (*)()> before_abrupt_end{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

std::int64_t pass_limit = 0;
std::int64_t passes_done = 0;
std::int64_t last_pass_us = 0;
std::int64_t seconds_limit_us = 0;

// The leave signals and what was installed for them before boot.
constexpr int leave_signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction old_actions[std::size(leave_signals)]{};
bool handlers_installed = false;

extern "C" void OnSignal(int signal_number) {
    // A second signal while the first leave is pending ends the process:
    // the program may be waiting in a dialog that never looks at the request.
    if (signals_seen.fetch_add(1) >= 1) {
        if (void (*undo)() = before_abrupt_end.load()) undo();
        _exit(128 + signal_number);
    }
    first_signal = signal_number;
}

void NoteSignals() {
    if (signals_seen.load() > 0 && !leave.load()) Machine::RequestLeave();
}

}  // namespace

void Machine::RequestLeave() {
    if (!leave.exchange(true)) leave_at_us = Clock::Now_us();
}

namespace Machine::Internal {

void ResetLeave(std::int64_t passes, double seconds) {
    leave = false;
    leave_at_us = -1;
    signals_seen = 0;
    first_signal = 0;
    pass_limit = passes;
    passes_done = 0;
    last_pass_us = 0;
    // To the clock's microsecond, and never below one: a limit shorter than a
    // tick still acts instead of reading as "no limit".
    seconds_limit_us = seconds > 0 ? std::max<std::int64_t>(1, std::llround(seconds * 1e6)) : 0;
}

void CheckTimeLimit() {
    NoteSignals();
    if (seconds_limit_us > 0 && Clock::Now_us() >= seconds_limit_us) RequestLeave();
}

bool Leaving() {
    CheckTimeLimit();
    return leave.load();
}

void CountPass() {
    ++passes_done;
    last_pass_us = Clock::Now_us();
    if (pass_limit > 0 && passes_done >= pass_limit) Machine::RequestLeave();
}

bool PassesStalledSince(std::int64_t since_us) { return pass_limit > 0 && last_pass_us < since_us; }
std::int64_t PassesDone() { return passes_done; }

std::int64_t LeaveRequestedAt_us() {
    NoteSignals();
    return leave_at_us;
}

int LeaveSignal() { return first_signal.load(); }

void BeforeAbruptEnd(void (*undo)()) { before_abrupt_end = undo; }

void InstallSignalHandlers() {
    if (handlers_installed) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(leave_signals); ++i) sigaction(leave_signals[i], &action, &old_actions[i]);
    handlers_installed = true;
}

void RestoreSignalHandlers() {
    if (!handlers_installed) return;
    for (std::size_t i = 0; i < std::size(leave_signals); ++i) sigaction(leave_signals[i], &old_actions[i], nullptr);
    handlers_installed = false;
}

}  // namespace Machine::Internal
