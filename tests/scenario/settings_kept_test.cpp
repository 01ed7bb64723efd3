// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator chose is what is kept, and every failure says what and
// where, in the real program run headless: "No" leaves CONFIG.KVL as it was,
// a failed save says so and the run keeps the edits, an unmapped record drive
// falls back to the current directory, file faults name the file and end
// with status 4, and the date panel shows the UT date all the time.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CrLfLines.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using korvel_test::Picture;
using korvel_test::Region;

// A complete file as the exit writer writes it back unchanged.
constexpr const char* kFile =
    "41.52 N\r\n88.50 W\r\nEN52\r\nOFF\r\nC\r\n\r\nOFF\r\n0\r\n\r\nOFF\r\n-28\r\n20\r\nON\r\n150\r\n1\r\n14\r\n15\r\n"
    "12.5\r\n-3.25\r\nOFF\r\nON\r\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A setup field picked with the pointer (the column on the left, fields 13, 4 .. 12).
std::string Field(int n) {
    const int row = n == 13 ? 0 : n - 3;
    return "click left 200 " + std::to_string(132 + 20 * row) + "\nwait 0.1\n";
}

std::string Keys(const std::string& name, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key " + name + "\n";
    return s;
}

// A directory the owner alone may add files to.
constexpr fs::perms kNoNewFiles = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

constexpr const char* kNoOtherUser = "as root, with no setpriv or a program out of nobody's reach";

class SettingsKept : public ScriptedRun {
protected:
    SettingsKept() : ScriptedRun("korvel-settings") {}
    fs::path File() const { return dir_.Path() / "CONFIG.KVL"; }
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string Text() const { return korvel_test::FileText(File()); }
    // The program as another user than root, so that file permissions hold.
    korvel_test::ProcessResult PlayAsUser(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir_.Path() / "input.txt") << script;
        std::vector<std::string> args = {"--headless",
                                         "--clock",
                                         "sim",
                                         "--source",
                                         "sim",
                                         "--start",
                                         "2026-12-22T12:00:00",
                                         "--script",
                                         "input.txt",
                                         "--drive",
                                         "C=" + dir_.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        if (geteuid() != 0) return korvel_test::RunProcess(KORVEL_BINARY, args, dir_.Path(), 120);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", KORVEL_BINARY});
        return korvel_test::RunProcess("/usr/bin/setpriv", args, dir_.Path(), 120);
    }
    void SetUp() override { fs::permissions(dir_.Path(), fs::perms::all); }
    // Permissions hold: not root, or root can run the program as nobody through setpriv.
    static bool PermissionsHold() {
        static const bool runs =
            geteuid() != 0 ||
            (access("/usr/bin/setpriv", X_OK) == 0 &&
             korvel_test::RunProcess("/usr/bin/setpriv",
                                     {"--reuid=65534", "--regid=65534", "--clear-groups", KORVEL_BINARY, "--version"},
                                     "/", 30)
                     .exit_code == 0);
        return runs;
    }
};

TEST_F(SettingsKept, NoLeavesTheFileByteForByte) {
    Write(kFile);
    ASSERT_EQ(Play("wait 1\nquit\n").exit_code, 0);
    const std::string before = Text();
    ASSERT_EQ(before, kFile) << "the file is one the exit writer keeps as it is";
    // Every field the menu applies when it is left, changed, then No.
    const std::string script = "wait 2\nkey F1\nwait 0.5\n" + Field(4) + Keys("Backspace", 3) + "type ON\n" + Field(7) +
                               Keys("Backspace", 3) + "type ON\n" + Field(8) + Keys("Backspace", 1) + "type 5\n" +
                               Field(10) + Keys("Backspace", 3) + "type ON\n" + Field(6) + "type ON\n" + Field(5) +
                               Keys("Backspace", 1) + "type D\n" + Field(11) + "type b\n" + Field(12) + "type +\n" +
                               Field(13) + Keys("Backspace", 2) + "type OFF\n" +
                               "click left 177 83\nwait 0.1\nclick left 76 110\nwait 0.1\n"
                               "click left 380 72\nwait 0.1\ntype 2\nkey Enter\nwait 0.2\nkey n\nwait 2\nquit\n";
    const korvel_test::ProcessResult r = Play(script);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(r.err.find("Buffer.DAT"), std::string::npos) << "drive D was never taken: " << r.err;
}

TEST_F(SettingsKept, AFailedSaveSaysSoAndTheRunKeepsTheEdits) {
    if (!PermissionsHold()) GTEST_SKIP() << kNoOtherUser;
    Write(kFile);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const korvel_test::ProcessResult r =
        PlayAsUser("wait 2\nsnapshot before.png\nkey F1\nwait 0.5\n" + Field(12) +
                   "type +\nkey Enter\nwait 0.2\nkey y\nwait 0.5\nsnapshot failed.png\nkey y\nwait 2\n"
                   "snapshot after.png\nquit\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Text(), kFile);
    const std::string why = "cannot create \"" + File().string() + "\": Permission denied";
    EXPECT_NE(r.err.find("korvel: settings not saved: " + why + "\n"), std::string::npos) << r.err;
    const Picture failed = Shot("failed.png"), before = Shot("before.png"), after = Shot("after.png");
    EXPECT_EQ(failed.At(290, 300), 4) << "the red warning box";
    int ink = 0;
    for (int x = 290; x < 590; ++x) ink += failed.At(x, 316) == 15;
    EXPECT_GT(ink, 50) << "its message";
    // The F7 readout: "Integ (21)" from the edit, not the file's 20.
    EXPECT_NE(Region(after, 400, 30, 450, 42), Region(before, 400, 30, 450, 42));
}

TEST_F(SettingsKept, AnUnmappedRecordDriveRecordsIntoTheCurrentDirectory) {
    Write(Replaced(kFile, "EN52\r\nOFF\r\nC", "EN52\r\nON\r\nD"));
    const korvel_test::ProcessResult r = Play("wait 5\nquit\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("korvel: cannot create D:\\Buffer.Dat: drive D: is not mapped (--drive D=DIR); Buffer.DAT "
                         "goes into the current directory instead\n"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(fs::exists(dir_.Path() / "Buffer.DAT"));
    EXPECT_GT(fs::file_size(dir_.Path() / "Buffer.DAT"), 0u) << "recording went on";
    EXPECT_EQ(korvel_test::CrLfLines(File())[4], "D") << "the setting itself stays";
}

// A CONFIG.KVL that is a symbolic link keeps the link; the file it points to is written.
TEST_F(SettingsKept, ALinkStaysALink) {
    fs::create_directory(dir_.Path() / "real");
    std::ofstream(dir_.Path() / "real" / "settings.txt", std::ios::binary) << Replaced(kFile, "\r\n0\r\n", "\r\n3\r\n");
    fs::create_symlink("real/settings.txt", File());
    const korvel_test::ProcessResult r = Play("wait 2\nkey F1\nwait 0.5\n" + Field(8) +
                                              "key Backspace\ntype 4\nkey Enter\nwait 0.2\nkey y\nwait 2\nquit\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(korvel_test::CrLfLines(dir_.Path() / "real" / "settings.txt")[7], "4");
}

// In a directory that takes no new file, a writable CONFIG.KVL is written where it stands.
TEST_F(SettingsKept, AWritableFileInAnUnwritableDirectoryIsWrittenInPlace) {
    if (!PermissionsHold()) GTEST_SKIP() << kNoOtherUser;
    Write(kFile);
    std::ofstream(dir_.Path() / "Buffer.DAT").close();
    for (const char* name : {"CONFIG.KVL", "Buffer.DAT"}) fs::permissions(dir_.Path() / name, fs::perms::all);
    fs::permissions(dir_.Path(), kNoNewFiles);
    const korvel_test::ProcessResult r = PlayAsUser(
        "wait 2\nkey F1\nwait 0.5\n" + Field(8) + "key Backspace\ntype 2\nkey Enter\nwait 0.2\nkey y\nwait 2\nquit\n");
    fs::permissions(dir_.Path(), fs::perms::all);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(korvel_test::CrLfLines(File())[7], "2") << r.err;
}

// The file faults a user meets: each gives the run time's text, one line
// naming the operation, the file and the host's reason, and status 4.
struct Fault {
    const char* name;
    void (*prepare)(const fs::path& dir);
    bool as_user;      // permissions must hold
    const char* line;  // after "korvel: ", with DIR for the directory
};

class FileFaults : public SettingsKept, public ::testing::WithParamInterface<Fault> {};

TEST_P(FileFaults, NameTheFileAndEndWithStatusFour) {
    const Fault& f = GetParam();
    if (f.as_user && !PermissionsHold()) GTEST_SKIP() << kNoOtherUser;
    f.prepare(dir_.Path());
    const korvel_test::ProcessResult r = f.as_user ? PlayAsUser("wait 1\nquit\n") : Play("wait 1\nquit\n");
    fs::permissions(dir_.Path(), fs::perms::all);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    const std::string line = Replaced(f.line, "DIR", dir_.Path().string());
    EXPECT_NE(r.err.find("Runtime error "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nkorvel: " + line + "\n"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FileFaults,
    ::testing::Values(Fault{"DirectoryNamedConfig", [](const fs::path& d) { fs::create_directory(d / "CONFIG.KVL"); },
                            false, "cannot open \"DIR/CONFIG.KVL\": Is a directory"},
                      Fault{"UnwritableDirectory", [](const fs::path& d) { fs::permissions(d, kNoNewFiles); }, true,
                            "cannot create \"DIR/CONFIG.KVL\": Permission denied"},
                      Fault{"ReadOnlyRing",
                            [](const fs::path& d) {
                                std::ofstream(d / "CONFIG.KVL", std::ios::binary) << kFile;
                                std::ofstream(d / "Buffer.DAT").close();
                                fs::permissions(d / "Buffer.DAT", fs::perms::owner_read | fs::perms::others_read);
                            },
                            true, "cannot create \"DIR/Buffer.DAT\": Permission denied"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// A full disk at the end: the old settings stay, and the line says so.
TEST_F(SettingsKept, AFullDiskAtTheEndKeepsTheOldFile) {
    if (mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    struct Unmount {
        const fs::path& dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir_.Path()};
    fs::permissions(dir_.Path(), fs::perms::all);
    Write(kFile);
    std::ofstream(dir_.Path() / "input.txt") << "wait 1\nquit\n";
    {
        std::ofstream filler(dir_.Path() / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }
    const korvel_test::ProcessResult r =
        korvel_test::RunProcess(KORVEL_BINARY,
                                {"--headless", "--clock", "sim", "--source", "sim", "--script", "input.txt", "--drive",
                                 "C=" + dir_.Path().string()},
                                dir_.Path(), 120);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_NE(r.err.find("Runtime error 101\nkorvel: cannot write \"" + File().string() +
                         "\": No space left on device; the old file is kept\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Text(), kFile);
}

// With an offset the date beside the UT clock is the UT date, at the start
// and after every redraw: 20:30 local at offset 5 is 01:30 UT the next day.
TEST_F(SettingsKept, TheDatePanelShowsTheUtDateThroughout) {
    const auto date = [](const Picture& p) { return Region(p, 576, 51, 637, 60); };
    Write(kFile);
    std::ofstream(dir_.Path() / "input.txt") << "wait 2\nsnapshot ut.png\nquit\n";
    korvel_test::ProcessResult r = korvel_test::RunProcess(
        KORVEL_BINARY,
        {"--headless", "--clock", "sim", "--source", "sim", "--start", "2026-12-23T01:30:00", "--script", "input.txt"},
        dir_.Path(), 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<int> ut = date(Shot("ut.png"));
    Write(Replaced(kFile, "\r\n0\r\n", "\r\n5\r\n"));
    std::ofstream(dir_.Path() / "input.txt")
        << "wait 2\nsnapshot start.png\nkey Esc\nwait 1\nsnapshot esc.png\nkey c\nwait 1\nsnapshot c.png\n"
           "key F1\nwait 0.5\nkey Enter\nwait 0.2\nkey n\nwait 2\nsnapshot setup.png\nquit\n";
    r = korvel_test::RunProcess(
        KORVEL_BINARY,
        {"--headless", "--clock", "sim", "--source", "sim", "--start", "2026-12-22T20:30:00", "--script", "input.txt"},
        dir_.Path(), 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* shot : {"start.png", "esc.png", "c.png", "setup.png"}) EXPECT_EQ(date(Shot(shot)), ut) << shot;
}

}  // namespace
