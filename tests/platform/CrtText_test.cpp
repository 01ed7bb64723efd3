// SPDX-License-Identifier: GPL-3.0-or-later
// Crt: the text screen when standard output is not a terminal: the text
// alone, in order, with nothing of the screen's control sequences.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/Crt.h"

namespace {

TEST(CrtTextTest, PlainTextWhenNotATerminal) {
    if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal";
    testing::internal::CaptureStdout();
    Crt::TextMode(Crt::CO80);
    Crt::ClrScr();
    Crt::TextColor(14);
    Crt::TextBackground(1);
    Crt::GotoXY(10, 5);
    Crt::WriteLn("Sound Blaster not found!");
    Crt::Write("Exit Error code= ");
    Crt::WriteLn("2");
    Crt::WriteLn();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound Blaster not found!\nExit Error code= 2\n\n");
}

TEST(CrtTextTest, CodePage437GoesOutAsUtf8) {
    if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal";
    testing::internal::CaptureStdout();
    Crt::Write("\xC9\xCD\xBB\xDB\xB1");
    Crt::Write("\xE2\x95\x94");  // already UTF-8: unchanged
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "╔═╗█▒╔");
}

TEST(CrtTextTest, ReadLnWithoutATerminalIsAnEmptyLineAtOnce) {
    if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
    std::string line = "x";
    Crt::ReadLn(line);
    EXPECT_EQ(line, "");
}

}  // namespace
