// Dos: running another program, and the installed stand-ins.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Dos.h"
#include "platform/Drives.h"
#include "platform/Programs.h"

namespace {

namespace fs = std::filesystem;

class DosExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        char tmpl[] = "/tmp/korvel-exec-XXXXXX";
        dir_ = fs::canonical(mkdtemp(tmpl));
        Drives::Configure({{'C', dir_.string()}, {'B', "/bin"}});
        fs::current_path(dir_);
        Programs::Clear();
        // A program that writes its arguments and ends with code 3.
        std::ofstream(dir_ / "args.sh") << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.out\"\nexit 3\n";
        fs::permissions(dir_ / "args.sh", fs::perms::owner_all);
    }
    void TearDown() override {
        Programs::Clear();
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
        Drives::Configure({});
    }
    std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path old_cwd_, dir_;
};

TEST_F(DosExecTest, ExitCodesOfTrueAndFalse) {
    Dos::Exec("B:\\TRUE", {});
    EXPECT_EQ(Dos::DosError, 0);
    EXPECT_EQ(Dos::DosExitCode(), 0);
    Dos::Exec("b:\\false", {});
    EXPECT_EQ(Dos::DosError, 0);
    EXPECT_EQ(Dos::DosExitCode(), 1);
}

TEST_F(DosExecTest, ArgumentsArePassedAsTheyAreWithoutAShell) {
    Dos::Exec("C:\\ARGS.SH", {"/C", "COPY A:*.* C:\\KORVEL4", "$HOME;x"});
    EXPECT_EQ(Dos::DosError, 0);
    EXPECT_EQ(Dos::DosExitCode(), 3);
    EXPECT_EQ(Slurp(dir_ / "args.out"), "/C|COPY A:*.* C:\\KORVEL4|$HOME;x|");
}

TEST_F(DosExecTest, AMissingProgramIsDosError2) {
    Dos::Exec("C:\\NOPE.EXE", {"*"});
    EXPECT_EQ(Dos::DosError, 2);
    Dos::Exec("C:\\NODIR\\NOPE.EXE", {});
    EXPECT_EQ(Dos::DosError, 3);
    Dos::Exec("C:\\..\\..\\bin\\true", {});
    EXPECT_EQ(Dos::DosError, 3);
    Dos::Exec("B:\\TRUE", {});  // the next good run clears it
    EXPECT_EQ(Dos::DosError, 0);
}

TEST_F(DosExecTest, AnInstalledProgramStandsInForTheDosOne) {
    Programs::Install("C:\\PROAUDIO\\PAS.EXE", {(dir_ / "args.sh").string(), "--mixer"});
    Dos::SwapVectors();
    Dos::Exec("c:\\proaudio\\pas.exe", {"*"});
    Dos::SwapVectors();
    EXPECT_EQ(Dos::DosError, 0);
    EXPECT_EQ(Dos::DosExitCode(), 3);
    EXPECT_EQ(Slurp(dir_ / "args.out"), "--mixer|");  // the DOS arguments are not passed on
    Programs::Install("\\PROAUDIO\\PAS.EXE", {"false"});  // found on the host's PATH
    Dos::Exec("C:/PROAUDIO/PAS.EXE", {});
    EXPECT_EQ(Dos::DosExitCode(), 1);
    Programs::Install("C:\\PROAUDIO\\PAS.EXE", {"korvel-no-such-mixer"});
    Dos::Exec("C:\\PROAUDIO\\PAS.EXE", {});
    EXPECT_EQ(Dos::DosError, 2);
    Programs::Clear();
    Dos::Exec("C:\\PROAUDIO\\PAS.EXE", {});
    EXPECT_EQ(Dos::DosError, 3);  // no C:\PROAUDIO here
}

}  // namespace
