// SPDX-License-Identifier: GPL-3.0-or-later
// The key map: every key the program's key tables name, by script name, and
// the rest of the standard BIOS set.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/KeyMap.h"

namespace {

using KeyMap::Stroke;

// Checks how KeyMap turns key names, modifier sets and typed characters into strokes, each a
// character with a BIOS scan code. ByName reads a name with its modifier prefix, ForKey takes the
// key and the modifiers apart, and ForChar starts from the character. A lookup that finds no key
// gives an empty result instead of a stroke. Irregular keys are listed in tables of Named rows,
// while regular families are computed from a first scan code.
struct Named {
    const char* name;
    char ch;
    std::uint8_t scan;
};

// Scan codes of keys without a character (character 0).
TEST(KeyMap, ExtendedKeysOfTheProgramsTables) {
    // Different names may give one stroke, as Alt-X and Alt-x do. In "Alt--" the second hyphen is
    // the key itself, so splitting the name at its last hyphen would leave no key.
    const Named keys[] = {
        {"F1", 0, 0x3B},         {"F2", 0, 0x3C},        {"F3", 0, 0x3D},        {"F4", 0, 0x3E},    {"F5", 0, 0x3F},
        {"F6", 0, 0x40},         {"F7", 0, 0x41},        {"F8", 0, 0x42},        {"F9", 0, 0x43},    {"F10", 0, 0x44},
        {"Shift-F7", 0, 0x5A},   {"Shift-Tab", 0, 0x0F}, {"Alt-X", 0, 0x2D},     {"Alt-x", 0, 0x2D}, {"Alt-B", 0, 0x30},
        {"Alt-H", 0, 0x23},      {"Alt-M", 0, 0x32},     {"Alt-minus", 0, 0x82}, {"Alt--", 0, 0x82}, {"Alt-=", 0, 0x83},
        {"Ctrl-PrtSc", 0, 0x72}, {"Ctrl-Home", 0, 0x77}, {"Home", 0, 0x47},      {"Up", 0, 0x48},    {"PgUp", 0, 0x49},
        {"Left", 0, 0x4B},       {"Right", 0, 0x4D},     {"Down", 0, 0x50},      {"PgDn", 0, 0x51},
    };
    for (const auto& k : keys) {
        auto stroke = KeyMap::ByName(k.name);
        // The assertion ends the test on an empty result, before the next line dereferences it.
        ASSERT_TRUE(stroke) << k.name;
        EXPECT_EQ(*stroke, (Stroke{k.ch, k.scan})) << k.name;
    }
}

TEST(KeyMap, CharacterKeysOfTheProgramsTables) {
    // Spelled-out names ignore case, as Enter and enter show, but single letters keep it: a and A
    // share scan code 0x1E and differ in character.
    const Named keys[] = {
        {"Enter", 13, 0x1C}, {"Esc", 27, 0x01}, {"Tab", 9, 0x0F}, {"Backspace", 8, 0x0E}, {"Space", ' ', 0x39},
        {"enter", 13, 0x1C}, {"ESC", 27, 0x01}, {"a", 'a', 0x1E}, {"A", 'A', 0x1E},       {"c", 'c', 0x2E},
        {"C", 'C', 0x2E},    {"+", '+', 0x0D},  {"-", '-', 0x0C}, {"n", 'n', 0x31},       {"N", 'N', 0x31},
        {"s", 's', 0x1F},    {"S", 'S', 0x1F},  {"m", 'm', 0x32}, {"M", 'M', 0x32},       {"h", 'h', 0x23},
        {"H", 'H', 0x23},    {"b", 'b', 0x30},  {"B", 'B', 0x30}, {"r", 'r', 0x13},       {"R", 'R', 0x13},
        {"f", 'f', 0x21},    {"F", 'F', 0x21},  {"l", 'l', 0x26}, {"L", 'L', 0x26},       {"P", 'P', 0x19},
        {"y", 'y', 0x15},    {"Y", 'Y', 0x15},  {"d", 'd', 0x20}, {"q", 'q', 0x10},       {"w", 'w', 0x11},
        {".", '.', 0x34},    {"/", '/', 0x35},  {"0", '0', 0x0B}, {"1", '1', 0x02},       {"9", '9', 0x0A},
        {"Z", 'Z', 0x2C},    {"@", '@', 0x03},  {"=", '=', 0x0D}, {"?", '?', 0x35},
    };
    for (const auto& k : keys) {
        auto stroke = KeyMap::ByName(k.name);
        ASSERT_TRUE(stroke) << k.name;
        EXPECT_EQ(*stroke, (Stroke{k.ch, k.scan})) << k.name;
    }
}

TEST(KeyMap, FunctionKeyFamilies) {
    // Each family is a run of ten codes. F10 has i = 9 and gives 0x44 plain, 0x5D with Shift, 0x67
    // with Ctrl and 0x71 with Alt.
    for (int i = 0; i < 10; ++i) {
        const std::string f = "F" + std::to_string(i + 1);
        EXPECT_EQ(KeyMap::ByName(f), (Stroke{0, static_cast<std::uint8_t>(0x3B + i)})) << f;
        EXPECT_EQ(KeyMap::ByName("Shift-" + f), (Stroke{0, static_cast<std::uint8_t>(0x54 + i)})) << f;
        EXPECT_EQ(KeyMap::ByName("Ctrl-" + f), (Stroke{0, static_cast<std::uint8_t>(0x5E + i)})) << f;
        EXPECT_EQ(KeyMap::ByName("Alt-" + f), (Stroke{0, static_cast<std::uint8_t>(0x68 + i)})) << f;
    }
}

TEST(KeyMap, AltAndCtrlCombinations) {
    // The letters stand in keyboard order because scan codes rise from left to right along a row.
    // Sorting them would break the sums below.
    const std::string row1 = "qwertyuiop", row2 = "asdfghjkl", row3 = "zxcvbnm";
    auto check_row = [](const std::string& letters, std::uint8_t first_scan) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const auto scan = static_cast<std::uint8_t>(first_scan + i);
            const std::string upper(1, static_cast<char>(letters[i] - 'a' + 'A'));
            EXPECT_EQ(KeyMap::ByName("Alt-" + upper), (Stroke{0, scan})) << upper;
            // Ctrl gives the letter's place in the alphabet. For c in the third row that is
            // character 3 with scan code 0x2C + 2 = 0x2E.
            EXPECT_EQ(KeyMap::ByName("Ctrl-" + upper), (Stroke{static_cast<char>(letters[i] - 'a' + 1), scan}))
                << upper;
        }
    };
    check_row(row1, 0x10);
    check_row(row2, 0x1E);
    check_row(row3, 0x2C);
    // The 0 key comes after 9, so d = 10 wraps to the digit 0 and expects 0x77 + 10 = 0x81.
    for (int d = 1; d <= 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d % 10));
        EXPECT_EQ(KeyMap::ByName("Alt-" + digit), (Stroke{0, static_cast<std::uint8_t>(0x77 + d)})) << digit;
    }
}

TEST(KeyMap, CursorBlockWithCtrl) {
    // Ctrl-Break is a found stroke with both parts zero, which differs from an empty result.
    // Shift-Home equals plain Home.
    const Named keys[] = {
        {"End", 0, 0x4F},         {"Ins", 0, 0x52},
        {"Del", 0, 0x53},         {"Ctrl-Left", 0, 0x73},
        {"Ctrl-Right", 0, 0x74},  {"Ctrl-End", 0, 0x75},
        {"Ctrl-PgDn", 0, 0x76},   {"Ctrl-PgUp", 0, 0x84},
        {"Ctrl-Enter", 10, 0x1C}, {"Ctrl-Backspace", 0x7F, 0x0E},
        {"Ctrl-Break", 0, 0x00},  {"Shift-Home", 0, 0x47},
    };
    for (const auto& k : keys) EXPECT_EQ(KeyMap::ByName(k.name), (Stroke{k.ch, k.scan})) << k.name;
}

TEST(KeyMap, AltIsTestedBeforeCtrlAndCtrlBeforeShift) {
    using enum KeyMap::Modifier;
    // With all three held, Alt alone decides, so the stroke is that of Alt-X.
    EXPECT_EQ(KeyMap::ForKey("x", Alt | Ctrl | Shift), (Stroke{0, 0x2D}));
    EXPECT_EQ(KeyMap::ForKey("x", Ctrl | Shift), (Stroke{24, 0x2D}));
    EXPECT_EQ(KeyMap::ForKey("x", Shift), (Stroke{'X', 0x2D}));
    EXPECT_EQ(KeyMap::ForKey("=", Shift), (Stroke{'+', 0x0D}));
    // The plus sign is found on the key it shares with the equals sign, hence the same code as
    // Alt-=.
    EXPECT_EQ(KeyMap::ByName("Alt-+"), (Stroke{0, 0x83}));
    EXPECT_EQ(KeyMap::ByName("Alt-plus"), (Stroke{0, 0x83}));
    EXPECT_EQ(KeyMap::ByName("Plus"), (Stroke{'+', 0x0D}));
}

TEST(KeyMap, TypedCharacters) {
    EXPECT_EQ(KeyMap::ForChar('K'), (Stroke{'K', 0x25}));
    EXPECT_EQ(KeyMap::ForChar(' '), (Stroke{' ', 0x39}));
    EXPECT_EQ(KeyMap::ForChar('\r'), (Stroke{13, 0x1C}));
    EXPECT_EQ(KeyMap::ForChar('_'), (Stroke{'_', 0x0C}));
    // Covers printable ASCII, 32 to 126. Stopping below 127 also keeps c from overflowing where
    // char is signed.
    for (char c = 32; c < 127; ++c) EXPECT_TRUE(KeyMap::ForChar(c)) << "no key types " << c;
    EXPECT_FALSE(KeyMap::ForChar(0));
    // Where char is signed this value is negative, so the lookup must cope with characters below
    // zero.
    EXPECT_FALSE(KeyMap::ForChar(static_cast<char>(0xE9)));
}

TEST(KeyMap, NamesWithoutAKey) {
    // A known key is not enough: PrtSc has a stroke with Ctrl but none bare or with Shift, and 1
    // has one with Alt but none with Ctrl. A prefix without a key is refused too.
    for (const char* name : {"F13", "Foo", "Alt-", "Shift-PrtSc", "PrtSc", "Alt-Enter", "Ctrl-1", "Alt-Tab", ""})
        EXPECT_FALSE(KeyMap::ByName(name)) << name;
}

}  // namespace
