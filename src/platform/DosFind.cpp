// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: directory search with DOS wildcard patterns, 8.3 style: the name and
// the extension (after the last '.') are matched each on its own; '?' is
// any one character or none at the end, '*' the rest of the field. Host
// names that are no DOS names are listed under their short aliases, and
// hidden host files (".NAME") not at all.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/Dos.h"
#include "platform/machine/Drives.h"

namespace Dos {

struct SearchState {
    struct Entry {
        std::string name;
        std::uint8_t attr = 0;
        std::int32_t time = 0;
        std::int32_t size = 0;
    };
    std::vector<Entry> entries;
    std::size_t next = 0;
};

namespace {

namespace fs = std::filesystem;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Splits "NAME.EXT" at its last dot ("NAME" has an empty extension).
std::pair<std::string_view, std::string_view> Fields(std::string_view s) {
    std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

bool FieldMatches(std::string_view pattern, std::string_view name) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') return true;  // DOS: '*' fills the field; what follows it is ignored
        if (pattern[i] == '?') continue;     // a character, or the field's blank padding
        if (i >= name.size() || Upper(pattern[i]) != Upper(name[i])) return false;
    }
    return name.size() <= pattern.size();
}

bool NameMatches(std::string_view pattern, std::string_view name) {
    auto [pattern_base, pattern_ext] = Fields(pattern);
    auto [name_base, name_ext] = Fields(name);
    return FieldMatches(pattern_base, name_base) && FieldMatches(pattern_ext, name_ext);
}

std::int32_t PackedTime(std::time_t t) {
    std::tm f{};
    localtime_r(&t, &f);
    int year = std::clamp(f.tm_year + 1900 - 1980, 0, 127);
    std::uint32_t date = (static_cast<std::uint32_t>(year) << 9) | (static_cast<std::uint32_t>(f.tm_mon + 1) << 5) |
                         static_cast<std::uint32_t>(f.tm_mday);
    std::uint32_t time = (static_cast<std::uint32_t>(f.tm_hour) << 11) | (static_cast<std::uint32_t>(f.tm_min) << 5) |
                         static_cast<std::uint32_t>(f.tm_sec / 2);
    return static_cast<std::int32_t>((date << 16) | time);
}

void Deliver(SearchRec& s) {
    SearchState& state = *s.state;
    if (state.next >= state.entries.size()) {
        DosError = 18;  // no more files
        return;
    }
    const SearchState::Entry& e = state.entries[state.next++];
    s.Attr = e.attr;
    s.Time = e.time;
    s.Size = e.size;
    s.Name = e.name;
    DosError = 0;
}

}  // namespace

void FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& s) {
    s.state = std::make_shared<SearchState>();
    std::size_t split = pattern.find_last_of("\\/");
    if (split == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') split = 1;
    const std::string_view dir_part =
        split == std::string_view::npos ? std::string_view{} : pattern.substr(0, split + 1);
    const std::string_view name_part = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
    const std::string dir = Drives::HostPath(dir_part);
    std::error_code ec;
    if (dir.empty() || name_part.empty() || !fs::is_directory(dir, ec)) {
        DosError = 3;  // path not found
        return;
    }
    // Hidden, system and directory entries only when asked for; read-only
    // and archive never keep an entry out. A long host name is matched and
    // listed under its short alias, which opens the same file again.
    const std::uint8_t special = Hidden | SysFile | Directory | VolumeID;
    for (const Drives::DosEntry& de : Drives::DosNames(dir)) {
        if (!NameMatches(name_part, de.dos_name)) continue;
        const fs::path host = fs::path(dir) / de.host_name;
        struct stat st {};
        if (stat(host.c_str(), &st) != 0) continue;
        std::uint8_t a = 0;
        if (S_ISDIR(st.st_mode)) a |= Directory;
        else if (S_ISREG(st.st_mode)) a |= Archive;
        else continue;  // devices, pipes and sockets are nothing DOS would list
        if ((st.st_mode & S_IWUSR) == 0) a |= ReadOnly;
        if ((a & special & ~attr) != 0) continue;
        s.state->entries.push_back({de.dos_name, a, PackedTime(st.st_mtime),
                                    static_cast<std::int32_t>(std::min<long long>(st.st_size, INT32_MAX))});
    }
    // The host lists a directory in no fixed order; the machine's is by name.
    std::sort(s.state->entries.begin(), s.state->entries.end(), [](const auto& a, const auto& b) {
        std::string ua = a.name, ub = b.name;
        for (char& c : ua) c = Upper(c);
        for (char& c : ub) c = Upper(c);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    Deliver(s);
}

void FindNext(SearchRec& s) {
    if (!s.state) {
        DosError = 18;
        return;
    }
    Deliver(s);
}

}  // namespace Dos
