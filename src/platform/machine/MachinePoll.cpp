// The poll every waiting point of the machine goes through: time moves on
// (sim clock), script events fire, the window is served, and on the real
// clock an idle poll sleeps so a waiting program costs little.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/machine/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"
#include "platform/backend/Backend.h"
#include "platform/machine/Script.h"

namespace Machine {
namespace {

using std::chrono::steady_clock;

constexpr auto frame_interval = std::chrono::microseconds(16'667);  // at most 60 frames a second
constexpr auto idle_sleep = std::chrono::milliseconds(1);
constexpr std::int64_t poll_step_us = 1000;
// Program-clock time a headless program gets to leave after the request.
constexpr std::int64_t leave_grace_us = 60'000'000;

bool backstop = false;
steady_clock::time_point last_pump{}, last_present{};

void CheckBackstop() {
    if (!backstop) return;
    std::int64_t asked_us = Internal::LeaveRequestedAt_us();
    if (asked_us >= 0 && Clock::Now_us() - asked_us > leave_grace_us) {
        std::cerr << "korvel: the program did not leave within " << leave_grace_us / 1'000'000
                  << " s of the leave request; stopping\n";
        std::exit(3);
    }
}

// Serves the window: events on every idle poll of the real clock, else
// once a frame (the sim clock polls far faster than real time), and the
// picture at most once a frame.
void Serve(bool idle) {
    Backend::Backend* backend = Internal::CurrentBackend();
    if (!backend) return;
    auto now = steady_clock::now();
    if ((idle && !Clock::Simulated()) || now - last_pump >= frame_interval) {
        backend->Pump();
        last_pump = now;
    }
    if (now - last_present >= frame_interval) {
        backend->Present();
        last_present = now;
    }
}

void Tick(bool idle) {
    Script::Fire(Clock::Now_us());
    Internal::CheckTimeLimit();
    CheckBackstop();
    Serve(idle);
}

}  // namespace

namespace Internal {
void EnableLeaveBackstop(bool enable) { backstop = enable; }
}  // namespace Internal

void Poll(bool found_new) {
    if (Clock::Simulated()) {
        Clock::Advance_us(poll_step_us);
        Tick(!found_new);
        return;
    }
    Tick(!found_new);
    if (!found_new) std::this_thread::sleep_for(idle_sleep);
}

void Wait_ms(std::uint32_t ms) {
    if (Clock::Simulated()) {
        Clock::Advance_us(static_cast<std::int64_t>(ms) * 1000);
        Tick(true);
        return;
    }
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        Tick(true);
        auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero()) break;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(left, idle_sleep));
    }
}

}  // namespace Machine
