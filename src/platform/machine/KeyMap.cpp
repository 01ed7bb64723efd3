// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS key table: for every key, the code it put in the queue alone and
// with Shift, Ctrl or Alt (scan code in the high byte, character in the low).
#include "platform/machine/KeyMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace KeyMap {
namespace {

// Turns a key name with modifiers, or a single character, into the character and scan code pair
// for the queue. One table, built on first use and constant afterwards, holds a packed code for
// each key at four modifier levels. ForKey finds a row by name and picks one column, while ForChar
// searches the columns for a character. ByName takes the modifiers off a script name and hands the
// rest to one of these two. Codes stay packed until ToStroke splits them, and there -1, which no
// packed code can equal, becomes the empty result.
constexpr std::int32_t none = -1;

struct Row {
    std::string name;  // base name, or the key's unshifted character
    std::int32_t plain, shift, ctrl, alt;
};

// Packs both halves into 0..0xFFFF: scan 0x1E with 'a' gives 0x1E61. The cast of ch keeps a
// negative char from spreading its sign bits over the scan byte.
std::int32_t Code(std::uint8_t scan, char ch = 0) { return (scan << 8) | static_cast<std::uint8_t>(ch); }

std::vector<Row> BuildTable() {
    std::vector<Row> rows;
    // Letters by keyboard row; Ctrl gives 1..26.
    const std::array<std::pair<const char*, std::uint8_t>, 3> letter_rows = {
        {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}}};
    // Scan codes run on without a gap within a row, so the index is enough: 'w' is 0x10 + 1 =
    // 0x11. The letters in each string must therefore stay in keyboard order.
    for (auto [letters, first_scan] : letter_rows) {
        for (int i = 0; letters[i] != 0; ++i) {
            char c = letters[i];
            auto scan = static_cast<std::uint8_t>(first_scan + i);
            rows.push_back({std::string(1, c), Code(scan, c), Code(scan, static_cast<char>(c - 'a' + 'A')),
                            Code(scan, static_cast<char>(c - 'a' + 1)), Code(scan)});
        }
    }
    // Digits 1..9, 0; Alt-digits are 0x78..0x81.
    const char* digits = "1234567890";
    const char* shifted = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) {
        // '1' is 0x02 and '0', last in the string, is 0x0B. Both strings must keep this order,
        // since one index serves scan code, digit, shifted sign and Alt code.
        auto scan = static_cast<std::uint8_t>(0x02 + i);
        std::int32_t ctrl = none;
        if (digits[i] == '2') ctrl = Code(0x03);        // Ctrl-@: a NUL character
        if (digits[i] == '6') ctrl = Code(0x07, 0x1E);  // Ctrl-^
        rows.push_back({std::string(1, digits[i]), Code(scan, digits[i]), Code(scan, shifted[i]), ctrl,
                        Code(static_cast<std::uint8_t>(0x78 + i))});
    }
    // Code(x) without a character is a real keystroke with character 0, while none means the
    // combination queues nothing. Break's Ctrl entry packs to 0, so a test for zero could not
    // replace the comparison with none.
    const std::vector<Row> fixed = {
        {"-", Code(0x0C, '-'), Code(0x0C, '_'), Code(0x0C, 0x1F), Code(0x82)},
        {"=", Code(0x0D, '='), Code(0x0D, '+'), none, Code(0x83)},
        {"[", Code(0x1A, '['), Code(0x1A, '{'), Code(0x1A, 0x1B), none},
        {"]", Code(0x1B, ']'), Code(0x1B, '}'), Code(0x1B, 0x1D), none},
        {";", Code(0x27, ';'), Code(0x27, ':'), none, none},
        {"'", Code(0x28, '\''), Code(0x28, '"'), none, none},
        {"`", Code(0x29, '`'), Code(0x29, '~'), none, none},
        {"\\", Code(0x2B, '\\'), Code(0x2B, '|'), Code(0x2B, 0x1C), none},
        {",", Code(0x33, ','), Code(0x33, '<'), none, none},
        {".", Code(0x34, '.'), Code(0x34, '>'), none, none},
        {"/", Code(0x35, '/'), Code(0x35, '?'), none, none},
        {"Space", Code(0x39, ' '), Code(0x39, ' '), Code(0x39, ' '), Code(0x39, ' ')},
        {"Enter", Code(0x1C, 13), Code(0x1C, 13), Code(0x1C, 10), none},
        {"Esc", Code(0x01, 27), Code(0x01, 27), Code(0x01, 27), none},
        {"Backspace", Code(0x0E, 8), Code(0x0E, 8), Code(0x0E, 0x7F), none},
        {"Tab", Code(0x0F, 9), Code(0x0F), none, none},
        {"Home", Code(0x47), Code(0x47), Code(0x77), none},
        {"Up", Code(0x48), Code(0x48), none, none},
        {"PgUp", Code(0x49), Code(0x49), Code(0x84), none},
        {"Left", Code(0x4B), Code(0x4B), Code(0x73), none},
        {"Right", Code(0x4D), Code(0x4D), Code(0x74), none},
        {"End", Code(0x4F), Code(0x4F), Code(0x75), none},
        {"Down", Code(0x50), Code(0x50), none, none},
        {"PgDn", Code(0x51), Code(0x51), Code(0x76), none},
        {"Ins", Code(0x52), Code(0x52), none, none},
        {"Del", Code(0x53), Code(0x53), none, none},
        {"PrtSc", none, none, Code(0x72), none},
        {"Break", none, none, Code(0x00), none},  // Ctrl-Break: the BIOS queued a zero word
        {"F11", Code(0x85), Code(0x87), Code(0x89), Code(0x8B)},
        {"F12", Code(0x86), Code(0x88), Code(0x8A), Code(0x8C)},
    };
    rows.insert(rows.end(), fixed.begin(), fixed.end());
    // F1 to F10 have consecutive codes at each level: F7 (i = 6) is 0x41 alone, 0x5A with Shift,
    // 0x64 with Ctrl and 0x6E with Alt. F11 and F12 fall outside these runs and so sit in the
    // fixed rows.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({"F" + std::to_string(i + 1), Code(static_cast<std::uint8_t>(0x3B + i)),
                        Code(static_cast<std::uint8_t>(0x54 + i)), Code(static_cast<std::uint8_t>(0x5E + i)),
                        Code(static_cast<std::uint8_t>(0x68 + i))});
    }
    return rows;
}

// The table lives until the program ends and is not modified, so the row pointers Find returns
// stay valid.
const std::vector<Row>& Table() {
    static const std::vector<Row> table = BuildTable();
    return table;
}

bool SameWord(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Other spellings a script may use for a base name.
std::string_view Canonical(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 8> aliases = {{
        {"minus", "-"},
        {"Escape", "Esc"},
        {"Return", "Enter"},
        {"Insert", "Ins"},
        {"Delete", "Del"},
        {"PageUp", "PgUp"},
        {"PageDown", "PgDn"},
        {"PrintScreen", "PrtSc"},
    }};
    for (auto [alias, base] : aliases)
        if (SameWord(name, alias)) return base;
    return name;
}

// A one-character base is lowered before comparing, so "A" finds the row "a"; "+" finds nothing,
// as rows carry the unshifted character. Longer names match in any case. An empty base gives null.
const Row* Find(std::string_view base) {
    for (const Row& row : Table()) {
        bool match = base.size() == 1
                         ? row.name.size() == 1 && row.name[0] == std::tolower(static_cast<unsigned char>(base[0]))
                         : SameWord(row.name, base);
        if (match) return &row;
    }
    return nullptr;
}

std::optional<Stroke> ToStroke(std::int32_t code) {
    // Must come before the split: -1 would otherwise unpack to a stroke with 0xFF in both halves.
    if (code == none) return std::nullopt;
    return Stroke{static_cast<char>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
}

}  // namespace

std::optional<Stroke> ForKey(std::string_view base, unsigned modifiers) {
    const Row* row = Find(Canonical(base));
    // The strongest modifier held decides alone, with no fallback to a weaker column: Alt-Enter is
    // empty although Enter has a code, and Ctrl-Shift-Home gives the Ctrl code 0x77.
    if (!row) return std::nullopt;
    // The BIOS looked at Alt first, then Ctrl, then Shift.
    if (modifiers & Alt) return ToStroke(row->alt);
    if (modifiers & Ctrl) return ToStroke(row->ctrl);
    if (modifiers & Shift) return ToStroke(row->shift);
    return ToStroke(row->plain);
}

std::optional<Stroke> ForChar(char ch) {
    // Character 0 marks the keys without a character, so a search for it would stop at the first
    // such row, Home.
    if (ch == 0) return std::nullopt;
    // Whole levels are searched in turn, so the simplest keystroke wins: 13 is found as Enter
    // before Ctrl-M, and 27 as Esc before Ctrl-[. Within a level the table's order decides: 10 is
    // Ctrl-J, since the letters precede Enter. Alt is left out because its codes carry no
    // character, apart from Space, which the plain level already finds.
    for (auto level : {&Row::plain, &Row::shift, &Row::ctrl}) {
        for (const Row& row : Table()) {
            std::int32_t code = row.*level;
            if (code != none && static_cast<char>(code & 0xFF) == ch) return ToStroke(code);
        }
    }
    return std::nullopt;
}

std::optional<Stroke> ByName(std::string_view name) {
    if (name.size() == 1) return ForChar(name[0]);
    unsigned modifiers = None;
    // Repeats until a pass strips nothing, so prefixes may come in any order: "Alt-Shift-F7" loses
    // "Alt-" in the first pass and "Shift-" in the second.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (auto [prefix, modifier] :
             {std::pair<std::string_view, Modifier>{"Shift-", Shift}, {"Ctrl-", Ctrl}, {"Alt-", Alt}}) {
            // Something must remain after the prefix: "Alt--" leaves "-", while a bare "Alt-" is
            // kept whole and then matches no key.
            if (name.size() > prefix.size() && SameWord(name.substr(0, prefix.size()), prefix)) {
                name.remove_prefix(prefix.size());
                modifiers |= modifier;
                stripped = true;
            }
        }
    }
    if (SameWord(name, "plus")) name = "+";  // a shifted character: no base name of its own
    if (modifiers == None && name.size() == 1) return ForChar(name[0]);
    if (name.size() == 1 && !Find(name)) {
        // A shifted character after a modifier ("Ctrl-+") names its key with Shift.
        for (const Row& row : Table()) {
            // "Alt-+" matches the row "=" through its shifted code and becomes Alt with Shift on
            // that key; Alt wins in ForKey, giving scan code 0x83 and character 0.
            if (row.shift != none && static_cast<char>(row.shift & 0xFF) == name[0] && row.name.size() == 1)
                return ForKey(row.name, modifiers | Shift);
        }
        return std::nullopt;
    }
    return ForKey(name, modifiers);
}

}  // namespace KeyMap
