// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: no window and no sound. Keys and pointer come from
// the input script, which the machine plays on its own clock.
#include "platform/backend/Backend.h"

#include <chrono>
#include <thread>

namespace Backend {
namespace {

class Headless final : public Backend {
public:
    void Pump() override {}
    void Present() override {}
    bool PictureChanged() override { return false; }
    // No host events: script events are the machine's own deadlines.
    void Wait(std::int64_t timeout_us) override { std::this_thread::sleep_for(std::chrono::microseconds(timeout_us)); }
    void Tone(std::uint16_t) override {}
};

}  // namespace

std::unique_ptr<Backend> MakeHeadless() { return std::make_unique<Headless>(); }

}  // namespace Backend
