// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: what a name can be made to point at. A FIFO or a device counts as a
// file that cannot be opened, Rewrite never writes through a planted link,
// and the hidden new files of a killed writer are removed at the next start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Rtl.h"
#include "platform/machine/NewFile.h"

namespace {

namespace fs = std::filesystem;

class FixedNames : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.MapAsDriveC();
        Rtl::IOCheck = false;
        (void)Rtl::IOResult();
    }
    void TearDown() override {
        Rtl::IOCheck = true;
        (void)Rtl::IOResult();
    }
    std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    korvel_test::TempDir temp_{"korvel-names"};
    const fs::path& dir_ = temp_.Path();
};

// Every way the program opens a file by name.
const std::vector<std::pair<const char*, std::function<void(const char*)>>>& Opens() {
    static const std::vector<std::pair<const char*, std::function<void(const char*)>>> opens = {
        {"Reset text",
         [](const char* n) {
             Rtl::TextFile f;
             Rtl::Assign(f, n);
             Rtl::Reset(f);
         }},
        {"Append text",
         [](const char* n) {
             Rtl::TextFile f;
             Rtl::Assign(f, n);
             Rtl::Append(f);
         }},
        {"Rewrite text",
         [](const char* n) {
             Rtl::TextFile f;
             Rtl::Assign(f, n);
             Rtl::Rewrite(f);
         }},
        {"Reset file",
         [](const char* n) {
             Rtl::File f;
             Rtl::Assign(f, n);
             Rtl::Reset(f);
         }},
        {"Rewrite file",
         [](const char* n) {
             Rtl::File f;
             Rtl::Assign(f, n);
             Rtl::Rewrite(f);
         }},
    };
    return opens;
}

// A FIFO (with no writer, an open for reading would wait for one) and a
// link to an endless device: "access denied" at once, said once a name.
TEST_F(FixedNames, AFifoOrADeviceCountsAsAFileThatCannotBeOpened) {
    ASSERT_EQ(mkfifo((dir_ / "CONFIG.KVL").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir_ / "KVL.HLP");
    for (const char* name : {"CONFIG.KVL", "KVL.HLP"}) {
        testing::internal::CaptureStderr();
        for (const auto& [how, open] : Opens()) {
            SCOPED_TRACE(testing::Message() << how << " " << name);
            alarm(5);  // a hang ends the test program
            open(name);
            alarm(0);
            EXPECT_EQ(Rtl::IOResult(), Rtl::AccessDenied);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "korvel: \"" + (dir_ / name).string() + "\" is " +
                           (std::string(name) == "KVL.HLP" ? "a character device" : "a FIFO") +
                           ", not a file: taken as a file that cannot be opened\n");
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "CONFIG.KVL")) << "left as it is";
}

// Rewrite creates anew: a planted link is refused and what it points to
// (or would create) is left alone. Reading through a link to a file is fine.
TEST_F(FixedNames, RewriteRefusesAPlantedLink) {
    fs::create_directory(dir_ / "away");
    std::ofstream(dir_ / "away" / "precious") << "keep me";
    fs::create_symlink(dir_ / "away" / "precious", dir_ / "Buffer.DAT");
    fs::create_symlink(dir_ / "away" / "new", dir_ / "lngtrm01.ltd");
    testing::internal::CaptureStderr();
    for (const char* name : {"Buffer.DAT", "lngtrm01.ltd"}) {
        Rtl::File f;
        Rtl::Assign(f, name);
        Rtl::Rewrite(f);
        EXPECT_EQ(Rtl::IOResult(), Rtl::AccessDenied) << name;
        Rtl::TextFile t;
        Rtl::Assign(t, name);
        Rtl::Rewrite(t);
        EXPECT_EQ(Rtl::IOResult(), Rtl::AccessDenied) << name;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"" + (dir_ / "Buffer.DAT").string() +
                       "\" is a symbolic link, not a file: nothing is written through it\n"),
              std::string::npos);
    EXPECT_NE(err.find("lngtrm01.ltd"), std::string::npos);
    EXPECT_EQ(Slurp(dir_ / "away" / "precious"), "keep me");
    EXPECT_FALSE(fs::exists(dir_ / "away" / "new"));

    Rtl::TextFile t;
    Rtl::Assign(t, "Buffer.DAT");
    Rtl::Reset(t);
    std::string line;
    Rtl::ReadLn(t, line);
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_EQ(line, "keep me");
}

// A hidden new file names its writer; a start removes those whose writer is
// gone, never one a running process may still be writing, nor anything else.
TEST_F(FixedNames, StaleNewFilesOfWritersNoLongerRunningAreRemoved) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    const std::string dead = std::to_string(gone), live = std::to_string(running), self = std::to_string(getpid());
    const std::vector<std::string> stale = {".CONFIG.KVL." + dead + ".0.new", ".PIC.GIF." + self + ".3.new"};
    const std::vector<std::string> kept = {".REC.WAV." + live + ".1.new", ".OLD.GIF.123456.new",
                                           "KEEP." + dead + ".0.new", ".CONFIG.KVL." + dead + ".x.new"};
    for (const auto& name : stale) std::ofstream(dir_ / name) << "half";
    for (const auto& name : kept) std::ofstream(dir_ / name) << "half";
    fs::create_symlink(dir_ / ("KEEP." + dead + ".0.new"), dir_ / (".LINK." + dead + ".0.new"));
    Rtl::RemoveStaleNewFiles(dir_.string());
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_TRUE(fs::is_symlink(dir_ / (".LINK." + dead + ".0.new")));

    // The program's own whole-file writes carry its process id.
    Rtl::TextFile t;
    Rtl::Assign(t, "CONFIG.KVL");
    Rtl::RewriteWhole(t);
    bool named = false;
    for (const auto& e : fs::directory_iterator(dir_))
        named |= e.path().filename().string().starts_with(".CONFIG.KVL." + self + ".");
    EXPECT_TRUE(named);
    Rtl::Close(t);
}

}  // namespace
