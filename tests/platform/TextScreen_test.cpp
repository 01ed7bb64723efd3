// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's text screen: Crt's window, wrapping and scrolling as the
// PC's text screen did them.
#include <gtest/gtest.h>

#include <string>

#include "platform/Crt.h"
#include "platform/text/TextScreen.h"

namespace {

std::string Row(int row, int from, int count) {
    std::string text;
    for (int column = from; column < from + count; ++column) text += static_cast<char>(TextScreen::At(column, row).ch);
    return text;
}

class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Crt::Reset();
        TextScreen::Activate(true);
    }
    void TearDown() override {
        TextScreen::Activate(false);
        Crt::Reset();
    }
};

TEST_F(TextScreenTest, AWindowWrapsAndScrollsOnlyItself) {
    Crt::Window(3, 2, 6, 3);  // 4 x 2
    Crt::TextBackground(1);
    Crt::ClrScr();
    Crt::Write("abcdefgh");  // fills both rows; the cursor wraps to a third and scrolls
    EXPECT_EQ(Row(1, 2, 4), "efgh");
    EXPECT_EQ(Row(2, 2, 4), "    ");
    EXPECT_EQ(TextScreen::At(2, 2).attr, 0x17) << "the new row is blank in the current colours";
    EXPECT_EQ(Row(1, 0, 2), "  ") << "outside the window nothing moved";
    EXPECT_EQ(TextScreen::At(0, 1).attr, 0x07);
    Crt::WriteLn("ij");
    EXPECT_EQ(Row(1, 2, 4), "ij  ");
    // The window's first column, its second row (0-based on the screen).
    EXPECT_EQ(TextScreen::Cursor().column, 2);
    EXPECT_EQ(TextScreen::Cursor().row, 2);
}

TEST_F(TextScreenTest, PositionsOutsideTheWindowAndWindowsOffTheScreenAreIgnored) {
    Crt::Window(10, 10, 20, 12);
    Crt::GotoXY(5, 2);
    Crt::GotoXY(12, 1);         // beyond the window's width
    Crt::GotoXY(1, 4);          // below it
    Crt::Window(70, 1, 81, 5);  // off the screen
    Crt::Window(5, 5, 4, 6);    // inverted
    EXPECT_EQ(TextScreen::Cursor().column, 13);
    EXPECT_EQ(TextScreen::Cursor().row, 10);
    Crt::Write("\xB1");
    EXPECT_EQ(TextScreen::At(13, 10).ch, 0xB1);
}

TEST_F(TextScreenTest, ControlCharactersMoveTheCursor) {
    Crt::Write("abc\bX\rY");  // backspace, then carriage return
    EXPECT_EQ(Row(0, 0, 3), "YbX");
    Crt::Write("\n\az");  // line feed keeps the column; the bell shows nothing
    EXPECT_EQ(TextScreen::At(1, 1).ch, 'z');
}

}  // namespace
