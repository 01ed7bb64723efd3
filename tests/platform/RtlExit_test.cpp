// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: the exit chain, Halt, RunError and heap blocks.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/Rtl.h"

namespace {

// Runs small program bodies through Rtl::RunProgram and checks how each one ends: by returning, by
// Halt, by RunError or by an escaping exception. The exit code, the stderr text and the order of
// the exit procedures are what is compared. Exit procedures are plain functions, so they report
// through the shared trace and find their predecessor in saved1 to saved3. ExitProc and the heap
// limit are process-wide too, so the fixture resets them around each test.
std::string trace;
Rtl::ExitProcedure saved1, saved2, saved3;

// Each procedure puts back the one it found, as the program's do.
void Exit1() {
    trace += "1";
    // Putting the older link back is what leads the chain on: Exit3 hands over to Exit2, Exit2 to
    // Exit1, and Exit1 to the null that SetUp left.
    Rtl::ExitProc = saved1;
}
void Exit2() {
    trace += "2";
    Rtl::ExitProc = saved2;
}
void Exit3() {
    trace += "3";
    Rtl::ExitProc = saved3;
}

class RtlExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        Rtl::ExitProc = nullptr;
        Rtl::SetHeapLimit(0);
    }
    void TearDown() override {
        Rtl::ExitProc = nullptr;
        Rtl::SetHeapLimit(0);
    }
};

// Each link is saved before ExitProc is overwritten, so saved2 holds Exit1 and saved3 holds Exit2.
// Swapping the two steps would make a procedure restore itself.
void InstallThree() {
    saved1 = Rtl::ExitProc;
    Rtl::ExitProc = Exit1;
    saved2 = Rtl::ExitProc;
    Rtl::ExitProc = Exit2;
    saved3 = Rtl::ExitProc;
    Rtl::ExitProc = Exit3;
}

TEST_F(RtlExitTest, ChainRunsLastInstalledFirst) {
    EXPECT_EQ(Rtl::RunProgram([] {
                  InstallThree();
                  trace += "B";
              }),
              0);
    EXPECT_EQ(trace, "B321");
    EXPECT_EQ(Rtl::ExitProc, nullptr);
}

TEST_F(RtlExitTest, HaltEndsTheBodyAndGivesItsCode) {
    EXPECT_EQ(Rtl::RunProgram([] {
                  InstallThree();
                  Rtl::Halt(7);
                  // If Halt came back, the trace would read "never321".
                  trace += "never";
              }),
              7);
    EXPECT_EQ(trace, "321");
    // A nonzero code from Halt is no error; ErrorAddr tells the two apart.
    EXPECT_FALSE(Rtl::ErrorAddr);
}

TEST_F(RtlExitTest, RunErrorReportsAfterTheChain) {
    testing::internal::CaptureStderr();
    const int code = Rtl::RunProgram([] {
        InstallThree();
        Rtl::RunError(2);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(Rtl::ErrorAddr);
    EXPECT_EQ(trace, "321");
    EXPECT_EQ(err, "Runtime error 2\nkorvel: run-time error 2: file error\n") << "no file operation failed";
}

TEST_F(RtlExitTest, ExitProcedureSeesTheErrorCode) {
    // Static, because a lambda that becomes a plain function pointer cannot capture locals.
    static std::int16_t seen = -1;
    static Rtl::ExitProcedure saved;
    EXPECT_EQ(Rtl::RunProgram([] {
                  saved = Rtl::ExitProc;
                  Rtl::ExitProc = [] {
                      seen = Rtl::ExitCode;
                      Rtl::ExitProc = saved;
                  };
                  Rtl::Halt(3);
              }),
              3);
    EXPECT_EQ(seen, 3);
}

TEST_F(RtlExitTest, HaltInsideAnExitProcedureClearsTheError) {
    testing::internal::CaptureStderr();
    const int code = Rtl::RunProgram([] {
        // Halt(0) replaces the code 101 and drops the error before the report is printed, so
        // stderr stays empty.
        Rtl::ExitProc = [] { Rtl::Halt(0); };
        Rtl::RunError(101);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(code, 0);
}

TEST_F(RtlExitTest, EscapingExceptionsBecomeRunTimeErrors) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Rtl::RunProgram([] { throw std::bad_alloc(); }), 203);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 203\nkorvel: run-time error 203: heap overflow\n");
    testing::internal::CaptureStderr();
    // Index 10 of a three-letter string throws std::out_of_range, which ends as 201; the int
    // thrown below is no std::exception and ends as 216.
    EXPECT_EQ(Rtl::RunProgram([] { (void)std::string("abc").at(10); }), 201);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Rtl::RunProgram([] { throw 42; }), 216);
    testing::internal::GetCapturedStderr();
}

TEST_F(RtlExitTest, HaltWithoutRunProgramEndsTheProcess) {
    // The statement runs in a child process, since Halt with no RunProgram around it exits for
    // real.
    EXPECT_EXIT(
        {
            Rtl::ExitProc = [] { std::fputs("chain ran\n", stderr); };
            Rtl::Halt(5);
        },
        ::testing::ExitedWithCode(5), "chain ran");
}

TEST_F(RtlExitTest, HeapBlocksAreCountedAndFreed) {
    Rtl::SetHeapLimit(100000);
    EXPECT_EQ(Rtl::MaxAvail(), 100000);
    {
        Rtl::HeapBlock a(16000);
        EXPECT_TRUE(a.allocated());
        EXPECT_EQ(a.size(), 16000u);
        EXPECT_EQ(Rtl::MaxAvail(), 84000);
        // A move hands the block over without counting it twice: 100000 - 16000 stays 84000.
        Rtl::HeapBlock b(std::move(a));
        EXPECT_FALSE(a.allocated());
        EXPECT_EQ(Rtl::MaxAvail(), 84000);
        b.Free();
        EXPECT_EQ(Rtl::MaxAvail(), 100000);
        Rtl::HeapBlock c(12120);
        EXPECT_EQ(Rtl::MaxAvail(), 100000 - 12120);
    }
    // The destructor of c gives its 12120 bytes back; b, freed by hand before, is not counted
    // again.
    EXPECT_EQ(Rtl::MaxAvail(), 100000);
}

TEST_F(RtlExitTest, HeapOverflowIsRunError203) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Rtl::RunProgram([] { Rtl::HeapBlock too_big(Rtl::MaxHeapBlock + 1); }), 203);
    Rtl::SetHeapLimit(30000);
    // The first block leaves 10000 of the 30000 bytes, so the second cannot fit.
    EXPECT_EQ(Rtl::RunProgram([] {
                  Rtl::HeapBlock a(20000);
                  Rtl::HeapBlock b(20000);
              }),
              203);
    const std::string line = "Runtime error 203\nkorvel: run-time error 203: heap overflow\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    EXPECT_EQ(Rtl::MaxAvail(), 30000);  // the first block went back when the body unwound
}

}  // namespace
