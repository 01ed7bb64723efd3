// SPDX-License-Identifier: GPL-3.0-or-later
// Echoed user text: what a terminal would act on is escaped, letters are not.
#include <gtest/gtest.h>

#include "platform/machine/Quote.h"

namespace {

TEST(Quote, EscapesWhatATerminalWouldActOn) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", R"("")"},
        {"in put.txt", R"("in put.txt")"},
        {"bell\x07", R"("bell\x07")"},
        {"\x1b[2J", R"("\x1b[2J")"},
        {std::string_view("a\0b", 3), R"("a\x00b")"},
        {"del\x7f", R"("del\x7f")"},
        {R"(say "hi" \ )", R"("say \"hi\" \\ ")"},
        {"J\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x93\xa1", "\"J\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x93\xa1\""},  // UTF-8 stays
        {"\xc2\x9b"
         "31m",
         R"("\xc2\x9b31m")"},                           // C1 control (CSI)
        {"cut \xc3", R"("cut \xc3")"},                  // sequence cut short
        {"\xc0\xaf", R"("\xc0\xaf")"},                  // overlong '/'
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},          // surrogate
        {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // beyond U+10FFFF
        {"\xff\xfe", R"("\xff\xfe")"},
    };
    for (auto [text, quoted] : cases) EXPECT_EQ(Quote::Quoted(text), quoted) << quoted;
}

}  // namespace
