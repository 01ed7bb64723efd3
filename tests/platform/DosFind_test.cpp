// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: FindFirst/FindNext with DOS wildcard patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Dos.h"
#include "platform/Rtl.h"

namespace {

namespace fs = std::filesystem;

// Lists and opens files through DOS names in a temporary directory mapped as drive C:. The first
// fixture covers pattern matching, attributes, record fields and error codes; DosAliasTest covers
// the short aliases made for long host names. Both gather names by calling FindFirst once and then
// FindNext on the same record until Dos::DosError is no longer 0.
class DosFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"b.gif", "A.GIF", "moon.wav", "SUN.WAV", "README", "config.kvl", "x.gifx", "ab.txt",
                                 "abc.txt", ".hidden.gif", "averyverylongname.gif"})
            std::ofstream(dir_ / name) << name;
        fs::create_directory(dir_ / "PICS.GIF");
        fs::create_directory(dir_ / "EME");
        std::ofstream(dir_ / "EME" / "deep.gif") << "12345";
        temp_.MapAsDriveC();
    }
    std::vector<std::string> All(std::string_view pattern, std::uint8_t attr) {
        std::vector<std::string> names;
        Dos::SearchRec s;
        Dos::FindFirst(pattern, attr, s);
        while (Dos::DosError == 0) {
            names.push_back(s.Name.str());
            Dos::FindNext(s);
        }
        // DosError is shared by all Dos calls, so the code that ended the loop is kept here for
        // the test to check.
        last_error_ = Dos::DosError;
        return names;
    }
    korvel_test::TempDir temp_{"korvel-find"};
    // Refers into temp_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const fs::path& dir_ = temp_.Path();
    std::int16_t last_error_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(DosFindTest, Patterns) {
    struct Case {
        const char* pattern;
        std::uint8_t attr;
        Names expected;
    };
    const Case cases[] = {
        // x.gifx is X~1.GIF to DOS, so "*.GIF" finds it, as it did there.
        {"*.GIF", Dos::Archive, {"A.GIF", "AVERYV~1.GIF", "b.gif", "X~1.GIF"}},
        {"*.gif", Dos::AnyFile, {"A.GIF", "AVERYV~1.GIF", "b.gif", "PICS.GIF", "X~1.GIF"}},
        {"*.WAV", 0, {"moon.wav", "SUN.WAV"}},
        {"CONFIG.KVL", 0, {"config.kvl"}},
        {"?.GIF", 0, {"A.GIF", "b.gif"}},
        {"a??.TXT", 0, {"ab.txt", "abc.txt"}},
        {"ab?.TXT", 0, {"ab.txt", "abc.txt"}},
        {"a?.TXT", 0, {"ab.txt"}},
        {"*", 0, {"README"}},
        {"*.", 0, {"README"}},
        {"EME", Dos::Directory, {"EME"}},
        {"EME", 0, {}},
        {"C:\\EME\\*.GIF", 0, {"deep.gif"}},
        {"eme/*.*", 0, {"deep.gif"}},
        {"*.G*", 0, {"A.GIF", "AVERYV~1.GIF", "b.gif", "X~1.GIF"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(All(c.pattern, c.attr), c.expected) << c.pattern;
        // A search that finds nothing ends with 18 just like one that has run out of names.
        EXPECT_EQ(last_error_, 18) << c.pattern;
    }
}

TEST_F(DosFindTest, RecordFields) {
    Dos::SearchRec s;
    Dos::FindFirst("C:\\EME\\DEEP.GIF", Dos::AnyFile, s);
    ASSERT_EQ(Dos::DosError, 0);
    // The record gives the name in the host's case, not as the pattern spelled it.
    EXPECT_EQ(s.Name, "deep.gif");
    EXPECT_EQ(s.Size, 5);
    // Only the bit in question is tested, so other attribute bits may be set as well.
    EXPECT_EQ(s.Attr & Dos::Archive, Dos::Archive);
    EXPECT_NE(s.Time, 0);
    Dos::FindFirst("EME", Dos::Directory, s);
    ASSERT_EQ(Dos::DosError, 0);
    EXPECT_EQ(s.Attr & Dos::Directory, Dos::Directory);
}

TEST_F(DosFindTest, NoMatchAndBadPath) {
    Dos::SearchRec s;
    Dos::FindFirst("*.LTD", Dos::AnyFile, s);
    EXPECT_EQ(Dos::DosError, 18);
    Dos::FindNext(s);
    EXPECT_EQ(Dos::DosError, 18);
    // A directory that is missing, or a path that climbs above the drive's root, gives 3; 18 is
    // kept for a directory that exists but has no match.
    Dos::FindFirst("NOWHERE\\*.GIF", Dos::AnyFile, s);
    EXPECT_EQ(Dos::DosError, 3);
    Dos::FindFirst("C:\\..\\*.*", Dos::AnyFile, s);
    EXPECT_EQ(Dos::DosError, 3);
    // DosError is still 3 here, so the 18 below must come from FindNext on a record that no
    // FindFirst has filled.
    Dos::SearchRec fresh;
    Dos::FindNext(fresh);
    EXPECT_EQ(Dos::DosError, 18);
}

// Host names DOS could not show: each under an alias of its own that opens
// the same file; hidden files not at all.
class DosAliasTest : public ::testing::Test {
protected:
    void SetUp() override { temp_.MapAsDriveC(); }
    void Make(const std::string& name, const std::string& bytes = "x") { std::ofstream(dir_ / name) << bytes; }
    Names All(std::string_view pattern) {
        Names names;
        Dos::SearchRec s;
        Dos::FindFirst(pattern, Dos::AnyFile, s);
        for (; Dos::DosError == 0; Dos::FindNext(s)) names.push_back(s.Name.str());
        return names;
    }
    std::string Contents(const std::string& dos_name) {
        Rtl::File f;
        Rtl::Assign(f, dos_name);
        // With IOCheck off a failed Reset leaves its code for IOResult. The check is turned on
        // again before the early return, so that it does not stay off for later tests.
        Rtl::IOCheck = false;
        Rtl::Reset(f);
        const std::int16_t error = Rtl::IOResult();
        Rtl::IOCheck = true;
        if (error != 0) return "error " + std::to_string(error);
        // Contents past 64 bytes would be cut off, so test files must stay shorter than that.
        std::string bytes(64, '\0');
        std::uint32_t got = 0;
        Rtl::BlockRead(f, bytes.data(), 64, got);
        Rtl::Close(f);
        return bytes.substr(0, got);
    }
    korvel_test::TempDir temp_{"korvel-alias"};
    const fs::path& dir_ = temp_.Path();
};

TEST_F(DosAliasTest, LongNamesGetUniqueAliasesThatOpenThem) {
    // Each file holds its own name, so reading through an alias shows which file it opened. Ten
    // are made and the two that begin with a dot stay unlisted, which leaves eight.
    for (const char* name : {"long_name_file.wav", "long_name_file2.wav", "LONG_N~1.WAV", "my.recording.wav",
                             "with space.wav", "a+b=c.wav", "short.wav", "x.wave", ".hidden.wav", ".MOON.123456.new"})
        Make(name, name);
    // LONG_N~1.WAV is a host name already: the first long name takes ~2.
    const Names expected = {"A_B_C~1.WAV",  "LONG_N~1.WAV", "LONG_N~2.WAV", "LONG_N~3.WAV",
                            "MYRECO~1.WAV", "short.wav",    "WITHSP~1.WAV", "X~1.WAV"};
    // An alias is at most six characters, a tilde and a number, with the extension cut to three:
    // x.wave becomes X~1.WAV. Spaces and inner dots are dropped, while + and = turn into
    // underscores. short.wav already fits and keeps its name and case.
    EXPECT_EQ(All("*.WAV"), expected);
    EXPECT_EQ(All("*.*").size(), expected.size()) << "no hidden file is listed";
    EXPECT_EQ(All("*.WAV"), expected) << "the same aliases for the same directory";
    EXPECT_EQ(Contents("LONG_N~2.WAV"), "long_name_file.wav");
    EXPECT_EQ(Contents("long_n~3.wav"), "long_name_file2.wav");
    EXPECT_EQ(Contents("LONG_N~1.WAV"), "LONG_N~1.WAV");
    EXPECT_EQ(Contents("MYRECO~1.WAV"), "my.recording.wav");
    EXPECT_EQ(Contents("A_B_C~1.WAV"), "a+b=c.wav");
    EXPECT_EQ(Contents("X~1.WAV"), "x.wave");
    EXPECT_EQ(Contents("LONG_N~9.WAV"), "error 2") << "an alias no file has";
}

TEST_F(DosAliasTest, AnAliasInsideAPathOpensToo) {
    fs::create_directory(dir_ / "recordings from moon");
    std::ofstream(dir_ / "recordings from moon" / "night_of_the_22nd.wav") << "echo";
    // Only the directory itself is listed; the file in it is reached by using the alias as a path
    // component, both in a pattern and when opening.
    EXPECT_EQ(All("*.*"), Names{"RECORD~1"});
    EXPECT_EQ(All("RECORD~1\\*.WAV"), Names{"NIGHT_~1.WAV"});
    EXPECT_EQ(Contents("C:\\RECORD~1\\NIGHT_~1.WAV"), "echo");
}

}  // namespace
