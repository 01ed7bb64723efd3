// SPDX-License-Identifier: GPL-3.0-or-later
// MachineTest: a fresh machine for each test: headless, sim clock from a
// fixed moment, a chosen audio source, the mouse driver present or not, and
// a temporary current directory mapped as drive C:.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "platform/machine/Machine.h"

namespace korvel_test {

struct MachineOptions {
    std::string source = "silence";
    bool mouse = true;
    std::string start = "2026-12-22T12:00:00";
};

// The test machine's configuration: headless, sim clock from `start`, no
// audio-level program, drive C: at `dir`.
Machine::Config TestConfig(const MachineOptions& options, const std::filesystem::path& dir);

}  // namespace korvel_test

class MachineTest : public ::testing::Test {
protected:
    explicit MachineTest(korvel_test::MachineOptions options = {});

    // Boots with `config` (derived fixtures may change it before SetUp).
    void SetUp() override;
    void TearDown() override;

    // The temporary directory: the current directory and drive C:.
    const std::filesystem::path& Dir() const { return dir_->Path(); }

    // Input as the operator would give it (script key names: "F1",
    // "Alt-X", "a", "Enter"...).
    void Key(std::string_view name);
    void Type(std::string_view text);
    void MovePointer(int x, int y);
    void Button(std::uint16_t bit, bool down);
    // Plays script text, its first event due now (replacing a script
    // still playing).
    void PlayScript(std::string_view text);
    // Polls for the given program-clock time, firing due script events.
    void Run_ms(std::uint32_t ms);

    Machine::Config config;

private:
    std::optional<korvel_test::TempDir> dir_;
    bool booted_ = false;
};
