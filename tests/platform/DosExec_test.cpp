// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: running another program, and the installed stand-ins.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "platform/Dos.h"
#include "platform/Session.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/Programs.h"

namespace {

namespace fs = std::filesystem;

class DosExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.MapAsDriveC({{'B', "/bin"}});
        Programs::Clear();
        // A program that writes its arguments and ends with code 3.
        std::ofstream(dir_ / "args.sh") << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.out\"\nexit 3\n";
        fs::permissions(dir_ / "args.sh", fs::perms::owner_all);
    }
    void TearDown() override { Programs::Clear(); }
    std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    korvel_test::TempDir temp_{"korvel-exec"};
    const fs::path& dir_ = temp_.Path();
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

TEST_F(DosExecTest, CtrlCWhileAnotherProgramRunsIsForThatProgram) {
    Machine::Internal::ResetLeave(0, 0);
    Machine::Internal::InstallSignalHandlers();
    // The terminal's interrupt reaches both programs; ours lets it pass.
    Dos::Exec("B:\\SH", {"-c", "kill -INT $PPID; exit 4"});
    EXPECT_EQ(Dos::DosExitCode(), 4);
    EXPECT_FALSE(Session::LeaveRequested());
    // The other program gets it at its default: it ends.
    Dos::Exec("B:\\SH", {"-c", "kill -INT $$; exit 4"});
    EXPECT_EQ(Dos::DosExitCode(), 0x100);
    // Afterwards SIGINT asks KORVEL to leave again.
    std::raise(SIGINT);
    EXPECT_TRUE(Session::LeaveRequested());
    Machine::Internal::RestoreSignalHandlers();
    Machine::Internal::ResetLeave(0, 0);
}

TEST_F(DosExecTest, AnInstalledProgramStandsInForTheDosOne) {
    Programs::Install("C:\\PROAUDIO\\PAS.EXE", {(dir_ / "args.sh").string(), "--mixer"});
    Dos::SwapVectors();
    Dos::Exec("c:\\proaudio\\pas.exe", {"*"});
    Dos::SwapVectors();
    EXPECT_EQ(Dos::DosError, 0);
    EXPECT_EQ(Dos::DosExitCode(), 3);
    EXPECT_EQ(Slurp(dir_ / "args.out"), "--mixer|");      // the DOS arguments are not passed on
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
