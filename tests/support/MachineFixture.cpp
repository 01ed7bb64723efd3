// SPDX-License-Identifier: GPL-3.0-or-later
// The per-test machine: booted in SetUp, shut down and cleaned in TearDown.
#include "MachineFixture.h"

#include <vector>

#include "platform/machine/Clock.h"
#include "platform/machine/KeyMap.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/MouseHost.h"
#include "platform/machine/Script.h"

namespace korvel_test {

// Turns a test's options into a headless machine on the simulated clock, then drives it from boot
// to shutdown. SetUp must run before the input helpers, which push keys, move the mouse or queue
// script events; Run_ms then polls the machine.
Machine::Config TestConfig(const MachineOptions& options, const std::filesystem::path& dir) {
    Machine::Config config;
    config.source = options.source;
    config.mouse = options.mouse;
    config.start = options.start;
    config.headless = true;
    config.clock = Machine::ClockKind::Sim;
    config.mixer = "";  // no audio-level program unless a test installs one
    if (!dir.empty()) config.drives = {{'C', dir.string()}};
    return config;
}

}  // namespace korvel_test

// The directory does not exist yet, so the empty path leaves the drive list for SetUp to fill.
MachineTest::MachineTest(korvel_test::MachineOptions options) : config(korvel_test::TestConfig(options, {})) {}

void MachineTest::SetUp() {
    dir_.emplace();
    dir_->MakeCurrent();
    // The machine maps its drives itself, from the configuration.
    config.drives.insert(config.drives.begin(), {'C', dir_->Path().string()});
    Machine::Boot(config);
    booted_ = true;
}

void MachineTest::TearDown() {
    // Shuts down only what booted, and does so before the directory behind drive C is released.
    if (booted_) Machine::Shutdown();
    booted_ = false;
    dir_.reset();
}

void MachineTest::Key(std::string_view name) {
    auto stroke = KeyMap::ByName(name);
    ASSERT_TRUE(stroke) << "no key named " << name;
    Keyboard::Push(stroke->ch, stroke->scan);
}

void MachineTest::Type(std::string_view text) {
    for (char c : text) {
        auto stroke = KeyMap::ForChar(c);
        // Stops at the first character without a key; strokes before it are already pushed.
        ASSERT_TRUE(stroke) << "no key types " << c;
        Keyboard::Push(stroke->ch, stroke->scan);
    }
}

void MachineTest::MovePointer(int x, int y) { MouseHost::MoveTo(x, y); }

void MachineTest::Button(std::uint16_t bit, bool down) { MouseHost::SetButton(bit, down); }

void MachineTest::PlayScript(std::string_view text) {
    std::vector<Script::Event> events;
    std::string error;
    // Passing the present clock time lets a script be played at any point in a test.
    ASSERT_TRUE(Script::Parse(text, Clock::Now_us(), events, error)) << error;
    Script::Play(std::move(events));
}

void MachineTest::Run_ms(std::uint32_t ms) {
    // One poll per millisecond asked for; 0 does nothing.
    for (std::uint32_t i = 0; i < ms; ++i) Machine::Poll(Machine::Poller::Keys, false);
}
