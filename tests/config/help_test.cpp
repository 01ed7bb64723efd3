// SPDX-License-Identifier: GPL-3.0-or-later
// The help rows of KVL.HLP: the "|" split, the 45-character cut, short,
// missing and hostile files, and the copy beside the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/Config.h"
#include "platform/Rtl.h"
#include "support/ProgramState.h"

namespace {

using Rows = std::array<std::string, 3>;

class HelpRows : public ProgramTest {
protected:
    void WriteHelp(const std::string& text, const std::filesystem::path& dir = {}) {
        std::ofstream((dir.empty() ? Dir() : dir) / "KVL.HLP", std::ios::binary) << text;
    }
    Rows Read(std::int16_t WP) {
        Rows rows{"x", "x", "x"};
        EXPECT_TRUE(Config::ReadHelpRows(WP, rows));
        return rows;
    }
};

TEST_F(HelpRows, EntriesSplitAtBarsIntoThreeRows) {
    const std::string row46(46, 'x');
    WriteHelp("a|b|c\r\none|two\r\nall in row three\r\n|lead\r\nx|y|z|w\r\n" + row46 + "|" + row46 + "|" + row46 +
              "\r\n");
    struct Case {
        std::int16_t WP;
        Rows rows;
    };
    const Case cases[] = {
        {1, {"a", "b", "c"}},
        {2, {"one", "", "two"}},
        {3, {"", "", "all in row three"}},
        {4, {"", "", "lead"}},
        {5, {"x", "y", "z|w"}},  // further bars stay in row three
        {6, {std::string(45, 'x'), std::string(45, 'x'), std::string(45, 'x')}},
        {0, {"", "", ""}},
        {-3, {"", "", ""}},
        {7, {"", "", ""}},  // past the end of the file
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.WP), c.rows) << "item " << c.WP;
}

TEST_F(HelpRows, Item18OfAThirteenLineFileIsEmpty) {
    std::string text;
    for (int i = 1; i <= 13; ++i) text += "f" + std::to_string(i) + "|r2|r3\r\n";
    WriteHelp(text);
    EXPECT_EQ(Read(13), (Rows{"f13", "r2", "r3"}));
    EXPECT_EQ(Read(18), (Rows{"", "", ""}));
}

TEST_F(HelpRows, MissingFileGivesNoHelp) {
    Rtl::SetParams("C:\\NOWHERE\\KORVEL.EXE", {});
    Rows rows{"x", "x", "x"};
    EXPECT_FALSE(Config::ReadHelpRows(1, rows));
    EXPECT_EQ(rows, (Rows{"", "", ""}));
}

TEST_F(HelpRows, HostileFilesReadWhatTheyCan) {
    // No final line end, a 10,000-character line, binary bytes, an empty file.
    WriteHelp("a|b|c\r\n" + std::string(10000, 'q') + "|" + "\nlast|line");
    EXPECT_EQ(Read(2), (Rows{"", "", std::string(45, 'q')}));  // the bar lies beyond the line's 255 characters
    EXPECT_EQ(Read(3), (Rows{"last", "", "line"}));
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    WriteHelp(binary + binary);
    for (std::int16_t wp = 1; wp <= 18; ++wp) {
        const Rows rows = Read(wp);
        for (const std::string& row : rows) EXPECT_LE(row.size(), 45u);
    }
    WriteHelp("");
    EXPECT_EQ(Read(1), (Rows{"", "", ""}));
}

TEST_F(HelpRows, FallsBackToTheCopyBesideTheProgram) {
    const std::filesystem::path share = Dir() / "share";
    std::filesystem::create_directory(share);
    WriteHelp("from|the|program\r\n", share);
    Rtl::SetParams("C:\\SHARE\\KORVEL.EXE", {});
    EXPECT_EQ(Read(1), (Rows{"from", "the", "program"}));
    WriteHelp("local\r\n");  // the current directory's file comes first
    EXPECT_EQ(Read(1), (Rows{"", "", "local"}));
}

}  // namespace
