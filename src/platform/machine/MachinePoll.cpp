// SPDX-License-Identifier: GPL-3.0-or-later
// The poll every waiting point of the machine goes through: time moves on
// (sim clock), script events fire, the window is served, and on the real
// clock a poll that finds nothing new sleeps until something can happen, so
// a waiting program costs little.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/graph/Screen.h"
#include "platform/machine/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/Script.h"
#include "platform/sound/SoundCard.h"

namespace Machine {
namespace {

constexpr std::int64_t frame_us = 16'667;  // at most 60 frames a second
constexpr std::int64_t poll_step_us = 1000;
// The longest sleep: signals, --seconds and the leave backstop are seen at
// least this often.
constexpr std::int64_t max_sleep_us = 100'000;
// A live source delivers in bursts, later than the count foretells: waiting
// for it never comes closer than this.
constexpr std::int64_t min_card_sleep_us = 1000;
// Program-clock time a headless program gets to leave after the request.
constexpr std::int64_t leave_grace_us = 60'000'000;
// Program-clock time without a run-loop pass, after the script's last event,
// that marks a headless run with --passes as held in a dialog.
constexpr std::int64_t stalled_us = 5'000'000;

bool backstop = false;
// The machine clock while the script still had events to come.
std::int64_t script_busy_us = 0;
// Frame pacing on the machine clock, so the sim clock reads no host clock.
std::int64_t last_pump_us = 0, last_present_us = 0;
// Counts what polls found new and the sleeps (after which anything may have
// come); each kind of poll remembers the count at its last visit.
std::uint64_t news = 0;
std::array<std::uint64_t, 3> seen_news{};
// The shown picture's generation at each kind's last visit: a loop that drew
// on the shown page since (playback drawing its lines) is working, not waiting.
std::array<std::uint64_t, 3> seen_picture{};

// A headless script that ends inside a dialog leaves nobody to close it, and
// the passes --passes waits for never come: ask for the leave instead.
void CheckStalledScript(std::int64_t now_us) {
    if (!backstop) return;
    if (!Script::Finished()) script_busy_us = now_us;
    else if (now_us - script_busy_us > stalled_us && Internal::PassesStalledSince(now_us - stalled_us)) RequestLeave();
}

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
void Serve(bool idle, std::int64_t now_us) {
    Backend::Backend* backend = Internal::CurrentBackend();
    if (!backend) return;
    if ((idle && !Clock::Simulated()) || now_us - last_pump_us >= frame_us) {
        backend->Pump();
        last_pump_us = now_us;
    }
    if (now_us - last_present_us >= frame_us) {
        backend->Present();
        last_present_us = now_us;
    }
}

void Tick(bool idle) {
    const std::int64_t now_us = Clock::Now_us();
    Script::Fire(now_us);
    Internal::CheckTimeLimit();
    CheckStalledScript(now_us);
    CheckBackstop();
    Serve(idle, now_us);
}

// Real clock: sleeps until limit_us or earlier when something can happen
// first: a script event, a frame to present, a host event, and (when the
// program waits on it) the card's next boundary.
void SleepUntil(std::int64_t limit_us, bool for_card) {
    const std::int64_t now_us = Clock::Now_us();
    std::int64_t wake_us = limit_us;
    if (auto due_us = Script::NextAt_us()) wake_us = std::min(wake_us, *due_us);
    Backend::Backend* backend = Internal::CurrentBackend();
    if (backend && backend->PictureChanged()) wake_us = std::min(wake_us, last_present_us + frame_us);
    if (for_card) {
        if (auto boundary_us = SoundCard::NextBoundary_us())
            wake_us = std::min(wake_us, std::max(*boundary_us, now_us + min_card_sleep_us));
    }
    if (wake_us <= now_us) return;
    if (backend) backend->Wait(wake_us - now_us);
    else std::this_thread::sleep_for(std::chrono::microseconds(wake_us - now_us));
}

}  // namespace

namespace Internal {
void EnableLeaveBackstop(bool enable) { backstop = enable; }

void ResetPoll() {
    last_pump_us = last_present_us = -frame_us;
    script_busy_us = 0;
    // Each kind's first poll counts as news: the program has not waited yet.
    news = 1;
    seen_news.fill(0);
    seen_picture.fill(0);
    SoundCard::SetPoll([](bool found_new) { Poll(Poller::Count, found_new); });
}
}  // namespace Internal

void Poll(Poller who, bool found_new) {
    if (Clock::Simulated()) {
        Clock::Advance_us(poll_step_us);
        Tick(!found_new);
        // The time a key takes to come is the host's, not the program's:
        // the clock moves on by the poll alone.
        Backend::Backend* backend = Internal::CurrentBackend();
        if (!found_new && who == Poller::Keys && backend && Current().sim_waits_for_keys) {
            backend->Present();
            backend->Wait(max_sleep_us);
        }
        return;
    }
    // The program waits when the same poll comes again and nothing at all
    // was new since, nor drawn on the shown page; a poll after other work, or
    // after news, does not sleep.
    const auto kind = static_cast<std::size_t>(who);
    std::uint64_t& seen = seen_news[kind];
    const std::uint64_t picture = Screen::Generation();
    const bool drew = picture != seen_picture[kind];
    seen_picture[kind] = picture;
    const bool waiting = !found_new && seen == news && !drew;
    seen = news;
    if (found_new) ++news;
    if (waiting) {
        SleepUntil(Clock::Now_us() + max_sleep_us, true);
        ++news;
    }
    Tick(!found_new);
}

void Wait_ms(std::uint32_t ms) {
    if (Clock::Simulated()) {
        Clock::Advance_us(static_cast<std::int64_t>(ms) * 1000);
        Tick(true);
        return;
    }
    const std::int64_t end_us = Clock::Now_us() + static_cast<std::int64_t>(ms) * 1000;
    Tick(true);
    while (Clock::Now_us() < end_us) {
        SleepUntil(std::min(end_us, Clock::Now_us() + max_sleep_us), false);
        Tick(true);
    }
    ++news;
}

}  // namespace Machine
