// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: rounding and number/text conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Rtl.h"

namespace {

// Checks the number routines with tables of inputs and expected results: rounding and cutting to
// 32 bits, text to number with Val, and number to text with Str. Ties are the point to watch,
// since Round sends them to the even neighbour (2.5 gives 2, 3.5 gives 4) while Str with decimals
// sends them away from zero (2.5 gives "3"). Val reports failure through a code, whereas Round and
// Trunc end the program with error 207.
TEST(RtlRoundTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        long double x;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {-3.5L, -4},
        {0.5L, 0},
        {1.5L, 2},
        {0.49999L, 0},
        {0.50001L, 1},
        {-0.49999L, 0},
        {2.4L, 2},
        {2.6L, 3},
        {-2.6L, -3},
        {0, 0},
        {2147483647.0L, 2147483647},
        {-2147483648.0L, -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Rtl::Round(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(RtlTruncTest, CutsTowardZero) {
    struct Case {
        long double x;
        std::int32_t expected;
    };
    const Case cases[] = {{2.9L, 2}, {-2.9L, -2}, {0.999L, 0}, {-0.999L, 0}, {7, 7}, {-100000.5L, -100000}};
    for (const Case& c : cases) EXPECT_EQ(Rtl::Trunc(c.x), c.expected) << static_cast<double>(c.x);
    // Frac keeps the sign, so Trunc and Frac add up to the number again: -2 and -0.75 make -2.75.
    EXPECT_DOUBLE_EQ(static_cast<double>(Rtl::Frac(2.75L)), 0.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(Rtl::Frac(-2.75L)), -0.75);
}

TEST(RtlRoundTest, OutOfRangeIsRunError207) {
    // Static, so that the lambdas can read it without a capture.
    static long double x;
    testing::internal::CaptureStderr();
    // 3e9 is above 2147483647, the largest 32-bit result; NaN below has no integer value at all.
    x = 3e9L;
    EXPECT_EQ(Rtl::RunProgram([] { (void)Rtl::Round(x); }), 207);
    x = NAN;
    EXPECT_EQ(Rtl::RunProgram([] { (void)Rtl::Trunc(x); }), 207);
    const std::string line = "Runtime error 207\nkorvel: run-time error 207: invalid floating point operation\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
}

// The code is 0 on success, otherwise the one-based place where reading stopped, with the value
// set to 0. "12ab" stops at 3, three blanks give 4, just past the end, and "32768" gives 5, the
// digit that overflows. Leading blanks are skipped but a trailing one is an error. Hexadecimal may
// fill all 16 bits, so "$FFFF" is -1.
TEST(RtlValTest, Int16) {
    struct Case {
        const char* text;
        std::int16_t value, code;
    };
    const Case cases[] = {
        {"123", 123, 0},  {"   42", 42, 0},    {"-17", -17, 0},       {"+5", 5, 0},     {"12ab", 0, 3},
        {"12 ", 0, 3},    {"", 0, 1},          {"   ", 0, 4},         {"-", 0, 2},      {"1.5", 0, 2},
        {"abc", 0, 1},    {"32767", 32767, 0}, {"-32768", -32768, 0}, {"32768", 0, 5},  {"-32769", 0, 6},
        {"100000", 0, 6}, {"$FF", 255, 0},     {"$FFFF", -1, 0},      {"$10000", 0, 6}, {"\t7", 7, 0},
    };
    for (const Case& c : cases) {
        // The 99s show that both results are written, also when the conversion fails.
        std::int16_t v = 99, code = 99;
        Rtl::Val(c.text, v, code);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
    }
}

TEST(RtlValTest, OtherIntegerWidths) {
    std::uint16_t w;
    std::int32_t l;
    std::int16_t code;
    Rtl::Val("65535", w, code);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(code, 0);
    // An unsigned target takes no negative number; the code points at the digit, not the sign.
    Rtl::Val("-1", w, code);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(code, 2);
    Rtl::Val(" 1110016", l, code);
    EXPECT_EQ(l, 1110016);
    EXPECT_EQ(code, 0);
    // The first nine digits still fit in 32 bits; the tenth overflows, hence code 10.
    Rtl::Val("3000000000", l, code);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(code, 10);
}

TEST(RtlValTest, Reals) {
    struct Case {
        const char* text;
        double value;
        std::int16_t code;
    };
    // The same code rule holds for reals: the second point of "1.2.3" is at 4, and "1e" lacks its
    // exponent digits at 3. "1e400" is well formed but too large for a double, so it fails as
    // well.
    const Case cases[] = {
        {"1.5", 1.5, 0}, {"  -52.25", -52.25, 0}, {"1e3", 1000, 0}, {"2.5E-2", 0.025, 0},
        {"+7", 7, 0},    {"12.5x", 0, 5},         {"", 0, 1},       {"1e", 0, 3},
        {"1.2.3", 0, 4}, {".5", 0.5, 0},          {"abc", 0, 1},    {"-", 0, 2},
        {"1e400", 0, 5},
    };
    for (const Case& c : cases) {
        double v = 99;
        std::int16_t code = 99;
        Rtl::Val(c.text, v, code);
        EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
    }
    float f;
    std::int16_t code;
    Rtl::Val("1e39", f, code);  // beyond a 32-bit real
    EXPECT_EQ(f, 0.0f);
    EXPECT_NE(code, 0);
    // Beyond even the 80-bit real: too large does not convert, too small is 0.
    struct LongCase {
        const char* text;
        long double value;
        bool converts;
    };
    // 1e400 fits the 80-bit real although it failed as a double. "12345e4930" looks in range by
    // its exponent, but is 1.2345e4934 and too large, so the digits count as well.
    for (const LongCase& c :
         {LongCase{"1e400", 1e400L, true}, LongCase{"1e5000", 0, false}, LongCase{"12345e4930", 0, false},
          LongCase{"1e-5000", 0, true}, LongCase{"-0.0001e-4999", 0, true}}) {
        long double e = 99;
        Rtl::Val(c.text, e, code);
        EXPECT_EQ(code == 0, c.converts) << c.text;
        EXPECT_EQ(e, c.value) << c.text;
    }
}

TEST(RtlStrTest, IntegersWithWidth) {
    EXPECT_EQ(Rtl::Str(42), "42");
    // The width is a minimum: shorter numbers are padded on the left.
    EXPECT_EQ(Rtl::Str(42, 5), "   42");
    EXPECT_EQ(Rtl::Str(-42, 5), "  -42");
    EXPECT_EQ(Rtl::Str(123456, 3), "123456");  // never cut
    EXPECT_EQ(Rtl::Str(static_cast<std::int16_t>(-32768)), "-32768");
    EXPECT_EQ(Rtl::Str(static_cast<std::uint16_t>(65535), 6), " 65535");
}

TEST(RtlStrTest, RealsWithDecimals) {
    struct Case {
        double x;
        int width, decimals;
        const char* expected;
    };
    // Only the value held in binary decides a tie. 0.125 is exact and goes up to 0.13, while the
    // double nearest to 1.55 lies slightly above it and gives 1.6 without being a tie.
    const Case cases[] = {
        {3.14159, 0, 2, "3.14"},
        {3.14159, 8, 3, "   3.142"},
        {-2.5, 6, 1, "  -2.5"},
        {0.3, 0, 1, "0.3"},
        {12.6, 2, 0, "13"},
        {7.0, 5, 0, "    7"},
        {-12.4, 2, 0, "-12"},
        {1.55, 0, 1, "1.6"},
        // An exact tie goes away from zero, unlike Round.
        {0.125, 0, 2, "0.13"},
        {2.5, 0, 0, "3"},
        {-0.5, 0, 0, "-1"},
        {12.125, 6, 2, " 12.13"},
        {0.375, 0, 2, "0.38"},
        {-2.25, 0, 1, "-2.3"},
        // Not a tie in binary: 2.675 is a little below, so it goes down.
        {2.675, 0, 2, "2.67"},
        {1e20, 0, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rtl::Str(c.x, c.width, c.decimals), c.expected) << c.x;
}

// The first column is kept for the sign. The usual form has ten decimals and 17 characters; a
// smaller width takes decimals away, so 10 leaves three, but one always stays even if the text
// then exceeds the width. A larger width only adds blanks in front.
TEST(RtlStrTest, RealsWithoutDecimalsUseTheScientificForm) {
    EXPECT_EQ(Rtl::Str(123.456789), " 1.2345678900E+02");
    EXPECT_EQ(Rtl::Str(-123.456789), "-1.2345678900E+02");
    EXPECT_EQ(Rtl::Str(0.0), " 0.0000000000E+00");
    EXPECT_EQ(Rtl::Str(0.001), " 1.0000000000E-03");
    EXPECT_EQ(Rtl::Str(123.456789, 10), " 1.235E+02");
    EXPECT_EQ(Rtl::Str(123.456789, 3), " 1.2E+02");  // at least one digit
    EXPECT_EQ(Rtl::Str(1.0, 20), "    1.0000000000E+00");
}

}  // namespace
