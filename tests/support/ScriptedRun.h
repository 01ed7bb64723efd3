// SPDX-License-Identifier: GPL-3.0-or-later
// ScriptedRun: the real program run headless on the sim clock and the
// simulated receiver, with an input script, in a temporary directory of its
// own; its snapshots read back as pictures. Header-only: KORVEL_BINARY is
// defined for the scenario tests alone.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PngRead.h"
#include "Subprocess.h"
#include "TempDir.h"

class ScriptedRun : public ::testing::Test {
protected:
    explicit ScriptedRun(const std::string& dir_name) : dir_(dir_name) {}

    // Runs korvel from 2026-12-22T12:00:00 with `script` as its input and the
    // extra options after the others.
    korvel_test::ProcessResult Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        std::ofstream(dir_.Path() / "input.txt") << script;
        std::vector<std::string> args = {"--headless",          "--clock",  "sim",      "--source", "sim", "--start",
                                         "2026-12-22T12:00:00", "--script", "input.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return korvel_test::RunProcess(KORVEL_BINARY, args, dir_.Path(), 120);
    }
    // A snapshot the run wrote into the directory.
    korvel_test::Picture Shot(const std::string& name) {
        korvel_test::Picture picture;
        EXPECT_TRUE(korvel_test::ReadPng((dir_.Path() / name).string(), picture)) << name;
        return picture;
    }

    korvel_test::TempDir dir_;
};
