// Dos: FindFirst/FindNext with DOS wildcard patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Dos.h"

namespace {

namespace fs = std::filesystem;

class DosFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"b.gif", "A.GIF", "moon.wav", "SUN.WAV", "README", "config.kvl", "x.gifx",
                                 "ab.txt", "abc.txt", ".hidden.gif", "averyverylongname.gif"})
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
        last_error_ = Dos::DosError;
        return names;
    }
    korvel_test::TempDir temp_{"korvel-find"};
    const fs::path& dir_ = temp_.Path();
    std::int16_t last_error_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(DosFindTest, Patterns) {
    struct Case { const char* pattern; std::uint8_t attr; Names expected; };
    const Case cases[] = {
        {"*.GIF", Dos::Archive, {"A.GIF", "averyverylon", "b.gif"}},
        {"*.gif", Dos::AnyFile, {".hidden.gif", "A.GIF", "averyverylon", "b.gif", "PICS.GIF"}},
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
        {"*.G*", 0, {"A.GIF", "averyverylon", "b.gif", "x.gifx"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(All(c.pattern, c.attr), c.expected) << c.pattern;
        EXPECT_EQ(last_error_, 18) << c.pattern;
    }
}

TEST_F(DosFindTest, RecordFields) {
    Dos::SearchRec s;
    Dos::FindFirst("C:\\EME\\DEEP.GIF", Dos::AnyFile, s);
    ASSERT_EQ(Dos::DosError, 0);
    EXPECT_EQ(s.Name, "deep.gif");
    EXPECT_EQ(s.Size, 5);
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
    Dos::FindFirst("NOWHERE\\*.GIF", Dos::AnyFile, s);
    EXPECT_EQ(Dos::DosError, 3);
    Dos::FindFirst("C:\\..\\*.*", Dos::AnyFile, s);
    EXPECT_EQ(Dos::DosError, 3);
    Dos::SearchRec fresh;
    Dos::FindNext(fresh);
    EXPECT_EQ(Dos::DosError, 18);
}

}  // namespace
