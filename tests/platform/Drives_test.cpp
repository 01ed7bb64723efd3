// SPDX-License-Identifier: GPL-3.0-or-later
// Drives: drive letters over host directories and the DOS name mapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/Dos.h"
#include "platform/machine/Drives.h"

namespace {

namespace fs = std::filesystem;

// Drives C: and D: side by side in a fresh directory, the current
// directory C:\EME.
class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(c_ / "EME" / "Data");
        fs::create_directories(d_);
        std::ofstream(c_ / "EME" / "config.kvl") << "x";
        Drives::Configure({{'c', c_.string()}, {'D', d_.string()}});
        temp_.MakeCurrent();
        fs::current_path(c_ / "EME");
    }
    void TearDown() override { Drives::Configure({}); }
    korvel_test::TempDir temp_{"korvel-drives"};
    const fs::path& top_ = temp_.Path();
    const fs::path c_ = top_ / "c", d_ = top_ / "d";
};

TEST_F(DrivesTest, NamesAreMatchedCaseInsensitively) {
    EXPECT_EQ(Drives::HostPath("CONFIG.KVL"), (c_ / "EME" / "config.kvl").string());
    EXPECT_EQ(Drives::HostPath("Config.Kvl"), (c_ / "EME" / "config.kvl").string());
    EXPECT_EQ(Drives::HostPath("C:\\eme\\DATA\\X.GIF"), (c_ / "EME" / "Data" / "X.GIF").string());
    // A new file keeps the case the program gives it.
    EXPECT_EQ(Drives::HostPath("NewFile.Wav"), (c_ / "EME" / "NewFile.Wav").string());
}

TEST_F(DrivesTest, DriveLettersMapIntoTheirDirectories) {
    EXPECT_EQ(Drives::HostPath("C:\\X\\Y"), (c_ / "X" / "Y").string());
    EXPECT_EQ(Drives::HostPath("c:/X/Y"), (c_ / "X" / "Y").string());
    EXPECT_EQ(Drives::HostPath("D:\\Buffer.Dat"), (d_ / "Buffer.Dat").string());
    // C:Y is relative to C:'s current directory, which is the host's.
    EXPECT_EQ(Drives::HostPath("C:Y"), (c_ / "EME" / "Y").string());
    // D: is not current: its current directory is its root.
    EXPECT_EQ(Drives::HostPath("D:Y"), (d_ / "Y").string());
    EXPECT_EQ(Drives::HostPath("\\ROOT.TXT"), (c_ / "ROOT.TXT").string());
    EXPECT_EQ(Drives::HostPath("C:\\"), c_.string());
    EXPECT_EQ(Drives::HostPath("..\\other"), (c_ / "other").string());
    EXPECT_EQ(Drives::HostPath("Q:\\X"), "");  // no such drive
}

TEST_F(DrivesTest, ANameNeverLeavesItsDrive) {
    EXPECT_EQ(Drives::HostPath("C:\\..\\..\\etc\\passwd"), "");
    EXPECT_EQ(Drives::HostPath("..\\..\\d\\X"), "");
    EXPECT_EQ(Drives::HostPath("C:\\EME\\..\\..\\x"), "");
    EXPECT_EQ(Drives::HostPath("C:\\EME\\..\\x"), (c_ / "x").string());
    EXPECT_EQ(Drives::HostPath("D:.."), "");
}

TEST_F(DrivesTest, CurrentDriveAndDirectory) {
    EXPECT_EQ(Drives::CurrentDrive(), 'C');
    std::string dir;
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\EME");
    Dos::GetDir(3, dir);
    EXPECT_EQ(dir, "C:\\EME");
    Dos::GetDir(4, dir);
    EXPECT_EQ(dir, "D:\\");
    Dos::GetDir(17, dir);  // no drive Q:: its root, as the run time answered
    EXPECT_EQ(dir, "Q:\\");

    // In capitals whatever the host's case, and a name built on it is found.
    fs::current_path(c_ / "EME" / "Data");
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\EME\\DATA");
    EXPECT_EQ(Drives::HostPath(dir + "\\..\\config.kvl"), (c_ / "EME" / "config.kvl").string());

    fs::current_path(d_);
    EXPECT_EQ(Drives::CurrentDrive(), 'D');
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "D:\\");

    // Outside every drive counts as C:, at its root: a plain name is C:\NAME,
    // and there is nothing above it.
    fs::current_path(top_);
    EXPECT_EQ(Drives::CurrentDrive(), 'C');
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\");
    EXPECT_EQ(Drives::HostPath("X.TXT"), (c_ / "X.TXT").string());
    EXPECT_EQ(Drives::HostPath("eme\\CONFIG.KVL"), Drives::HostPath("C:\\EME\\config.kvl"));
    EXPECT_EQ(Drives::HostPath("..\\c\\X.TXT"), "");
}

TEST_F(DrivesTest, NestedDrivesTakeTheDeepest) {
    Drives::Configure({{'C', c_.string()}, {'E', (c_ / "EME").string()}});
    EXPECT_EQ(Drives::CurrentDrive(), 'E');
    std::string dir;
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "E:\\");
    Dos::GetDir(3, dir);
    EXPECT_EQ(dir, "C:\\EME");
}

TEST_F(DrivesTest, CIsTheHomeDirectoryByDefaultOrWhereKorvelStartedOutsideIt) {
    korvel_test::ScopedEnv home("HOME", top_.string());

    Drives::Configure({{'D', d_.string()}});  // started in C:\EME, inside home
    EXPECT_EQ(Drives::Root('C'), top_.string());
    EXPECT_EQ(Drives::Root('d'), d_.string());
    EXPECT_EQ(Drives::Root('A'), "");

    fs::current_path(d_);  // inside drive D:
    Drives::Configure({{'D', d_.string()}});
    EXPECT_EQ(Drives::Root('C'), top_.string());

    // Started outside home and every drive: the files stay where it started.
    korvel_test::ScopedEnv elsewhere("HOME", (c_ / "EME" / "Data").string());
    fs::current_path(c_ / "EME");
    Drives::Configure({{'D', d_.string()}});
    EXPECT_EQ(Drives::Root('C'), (c_ / "EME").string());
    EXPECT_EQ(Drives::HostPath("config.kvl"), (c_ / "EME" / "config.kvl").string());
    std::string dir;
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\");
}

TEST_F(DrivesTest, StartedOutsideEveryDriveGivenTheStartingDirectoryIsADriveOfItsOwn) {
    fs::current_path(top_);
    Drives::Configure({{'C', c_.string()}, {'D', d_.string()}});
    EXPECT_EQ(Drives::Root('C'), c_.string());
    EXPECT_EQ(Drives::CurrentDrive(), 'Y');
    std::string dir;
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "Y:\\");
    EXPECT_EQ(Drives::HostPath("CONFIG.KVL"), (top_ / "CONFIG.KVL").string());
}

TEST_F(DrivesTest, FreeSpaceOfADrive) {
    EXPECT_GT(Dos::DiskFree(0), 0);
    EXPECT_GT(Dos::DiskFree(3), 0);
    EXPECT_GT(Dos::DiskFree(4), 0);
    EXPECT_EQ(Dos::DiskFree(1), -1);  // no A:
}

}  // namespace
