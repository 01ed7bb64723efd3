// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: length-prefixed strings and the string routines.
#include <gtest/gtest.h>

#include "platform/Rtl.h"

namespace {

using Rtl::PStr;

TEST(RtlPStrTest, AssigningALongerTextCutsIt) {
    PStr<5> s = "ABCDEFGH";
    EXPECT_EQ(s.Length(), 5u);
    EXPECT_EQ(s, "ABCDE");
    s = std::string("xy");
    EXPECT_EQ(s, "xy");
    PStr<10> wide = "0123456789";
    s = wide;
    EXPECT_EQ(s, "01234");
}

TEST(RtlPStrTest, ConcatenationThenAssignmentCuts) {
    PStr<6> s = "abc";
    // The sum is the full "abcdefgh"; only the assignment cuts it to six characters.
    s = s + "defgh";
    EXPECT_EQ(s, "abcdef");
    PStr<3> t = "12";
    // The old value of t is used before it is replaced: "x12yz" is built first, then cut to "x12".
    t = "x" + t + "yz";
    EXPECT_EQ(t, "x12");
}

TEST(RtlPStrTest, OneBasedIndexAndSetLength) {
    PStr<8> s = "KORVEL";
    EXPECT_EQ(s[1], 'K');
    EXPECT_EQ(s[6], 'L');
    s.SetLength(3);
    EXPECT_EQ(s, "KOR");
    s.SetLength(20);  // never beyond N
    EXPECT_EQ(s.Length(), 8u);
    PStr<8> other = "KOR";
    other.SetLength(3);
    // Strings of different capacity compare by their text alone.
    EXPECT_TRUE(other == PStr<4>("KOR"));
}

TEST(RtlStringsTest, CopyAsTheRunTime) {
    struct Case {
        const char* s;
        int index, count;
        const char* expected;
    };
    // An index of 0 counts as 1, a count past the end gives what is left, and an index past the
    // end or a count below 1 gives an empty string.
    const Case cases[] = {
        {"HELLO", 2, 3, "ELL"}, {"HELLO", 4, 10, "LO"}, {"HELLO", 6, 1, ""}, {"HELLO", 0, 2, "HE"},
        {"HELLO", 1, 0, ""},    {"HELLO", 1, -1, ""},   {"", 1, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Rtl::Copy(c.s, c.index, c.count), c.expected) << c.s << " " << c.index;
}

TEST(RtlStringsTest, PosIsOneBased) {
    EXPECT_EQ(Rtl::Pos("CD", "ABCDCD"), 3);
    EXPECT_EQ(Rtl::Pos("X", "ABC"), 0);
    // An empty text is never found, so 0 keeps meaning "not there".
    EXPECT_EQ(Rtl::Pos("", "ABC"), 0);
    EXPECT_EQ(Rtl::Pos("A", "A"), 1);
}

TEST(RtlStringsTest, UpCaseOnlyLetters) {
    EXPECT_EQ(Rtl::UpCase('a'), 'A');
    EXPECT_EQ(Rtl::UpCase('z'), 'Z');
    EXPECT_EQ(Rtl::UpCase('1'), '1');
    // Only a to z change; a byte above 127 must pass through untouched.
    EXPECT_EQ(Rtl::UpCase('\x84'), '\x84');  // code page 437 stays
    EXPECT_EQ(Rtl::UpCaseStr("config.kvl 7"), "CONFIG.KVL 7");
}

}  // namespace
