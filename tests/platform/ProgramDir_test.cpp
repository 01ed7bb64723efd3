// SPDX-License-Identifier: GPL-3.0-or-later
// The program's data directory: where it is looked for, and the DOS name
// the program gets for it, inside a drive or on a letter of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Rtl.h"
#include "platform/machine/Drives.h"
#include "platform/machine/ProgramDir.h"

namespace {

namespace fs = std::filesystem;

class ProgramDirTest : public ::testing::Test {
protected:
    void TearDown() override { Drives::Configure({}); }
    korvel_test::TempDir temp_{"korvel-programdir"};
    const fs::path& top_ = temp_.Path();
};

TEST_F(ProgramDirTest, SharedDirectoryBesideBinElseTheProgramsOwn) {
    fs::create_directories(top_ / "bin");
    EXPECT_EQ(ProgramDir::DataDirectory((top_ / "bin" / "korvel").string()), (top_ / "bin").string());
    fs::create_directories(top_ / "share" / "korvel");
    EXPECT_EQ(ProgramDir::DataDirectory((top_ / "bin" / "korvel").string()), (top_ / "share" / "korvel").string());
}

TEST_F(ProgramDirTest, DosNameInsideADriveOrOnASpareLetter) {
    fs::create_directories(top_ / "c" / "share" / "korvel");
    fs::create_directories(top_ / "c" / "Long Name Dir");
    fs::create_directories(top_ / "elsewhere");
    // Started on C:, so no letter goes to the starting directory.
    const fs::path started_in = fs::current_path();
    fs::current_path(top_ / "c");
    Drives::Configure({{'C', (top_ / "c").string()}, {'Y', (top_ / "elsewhere").string()}});
    fs::current_path(started_in);
    EXPECT_EQ(Drives::DosDirectory((top_ / "c" / "share" / "korvel").string()), "C:\\SHARE\\KORVEL");
    EXPECT_EQ(Drives::DosDirectory((top_ / "c").string()), "C:");
    EXPECT_EQ(Drives::DosDirectory((top_ / "c" / "Long Name Dir").string()), "") << "no plain DOS name";
    EXPECT_EQ(Drives::DosDirectory(top_.string()), "");
    // Y: is taken: the next free letter down, and names on it reach the directory.
    const char letter = Drives::AddDrive(top_.string());
    EXPECT_EQ(letter, 'X');
    std::ofstream(top_ / "KVL.HLP") << "x";
    EXPECT_EQ(Drives::HostPath("X:\\kvl.hlp"), (top_ / "KVL.HLP").string());
}

}  // namespace
