// Drives: drive letters over host directories and the DOS name mapping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Dos.h"
#include "platform/Drives.h"

namespace {

namespace fs = std::filesystem;

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        char tmpl[] = "/tmp/korvel-drives-XXXXXX";
        top_ = fs::canonical(mkdtemp(tmpl));
        c_ = top_ / "c";
        d_ = top_ / "d";
        fs::create_directories(c_ / "EME" / "Data");
        fs::create_directories(d_);
        std::ofstream(c_ / "EME" / "config.kvl") << "x";
        Drives::Configure({{'c', c_.string()}, {'D', d_.string()}});
        fs::current_path(c_ / "EME");
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        fs::remove_all(top_);
        Drives::Configure({});
    }
    fs::path old_cwd_, top_, c_, d_;
};

TEST_F(DrivesTest, NamesAreMatchedCaseInsensitively) {
    EXPECT_EQ(Dos::HostPath("CONFIG.KVL"), (c_ / "EME" / "config.kvl").string());
    EXPECT_EQ(Dos::HostPath("Config.Kvl"), (c_ / "EME" / "config.kvl").string());
    EXPECT_EQ(Dos::HostPath("C:\\eme\\DATA\\X.GIF"), (c_ / "EME" / "Data" / "X.GIF").string());
    // A new file keeps the case the program gives it.
    EXPECT_EQ(Dos::HostPath("NewFile.Wav"), (c_ / "EME" / "NewFile.Wav").string());
}

TEST_F(DrivesTest, DriveLettersMapIntoTheirDirectories) {
    EXPECT_EQ(Dos::HostPath("C:\\X\\Y"), (c_ / "X" / "Y").string());
    EXPECT_EQ(Dos::HostPath("c:/X/Y"), (c_ / "X" / "Y").string());
    EXPECT_EQ(Dos::HostPath("D:\\Buffer.Dat"), (d_ / "Buffer.Dat").string());
    // C:Y is relative to C:'s current directory, which is the host's.
    EXPECT_EQ(Dos::HostPath("C:Y"), (c_ / "EME" / "Y").string());
    // D: is not current: its current directory is its root.
    EXPECT_EQ(Dos::HostPath("D:Y"), (d_ / "Y").string());
    EXPECT_EQ(Dos::HostPath("\\ROOT.TXT"), (c_ / "ROOT.TXT").string());
    EXPECT_EQ(Dos::HostPath("C:\\"), c_.string());
    EXPECT_EQ(Dos::HostPath("..\\other"), (c_ / "other").string());
    EXPECT_EQ(Dos::HostPath("Q:\\X"), "");  // no such drive
}

TEST_F(DrivesTest, ANameNeverLeavesItsDrive) {
    Drives::MapError error = Drives::MapError::None;
    EXPECT_EQ(Drives::HostPath("C:\\..\\..\\etc\\passwd", &error), "");
    EXPECT_EQ(error, Drives::MapError::PathNotFound);
    EXPECT_EQ(Dos::HostPath("..\\..\\d\\X"), "");
    EXPECT_EQ(Dos::HostPath("C:\\EME\\..\\..\\x"), "");
    EXPECT_EQ(Dos::HostPath("C:\\EME\\..\\x"), (c_ / "x").string());
    EXPECT_EQ(Dos::HostPath("D:.."), "");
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

    fs::current_path(c_ / "EME" / "Data");
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\EME\\Data");

    fs::current_path(d_);
    EXPECT_EQ(Drives::CurrentDrive(), 'D');
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "D:\\");

    // Outside every drive counts as C:, at its root.
    fs::current_path(top_);
    EXPECT_EQ(Drives::CurrentDrive(), 'C');
    Dos::GetDir(0, dir);
    EXPECT_EQ(dir, "C:\\");
    EXPECT_EQ(Dos::HostPath("X.TXT"), (top_ / "X.TXT").string());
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

TEST_F(DrivesTest, CIsTheHomeDirectoryByDefault) {
    Drives::Configure({{'D', d_.string()}});
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Drives::Root('C'), fs::weakly_canonical(home).string());
    EXPECT_EQ(Drives::Root('d'), d_.string());
    EXPECT_EQ(Drives::Root('A'), "");
}

TEST_F(DrivesTest, FreeSpaceOfADrive) {
    EXPECT_GT(Dos::DiskFree(0), 0);
    EXPECT_GT(Dos::DiskFree(3), 0);
    EXPECT_GT(Dos::DiskFree(4), 0);
    EXPECT_EQ(Dos::DiskFree(1), -1);  // no A:
}

}  // namespace
