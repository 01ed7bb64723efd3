// SPDX-License-Identifier: GPL-3.0-or-later
// Programs: the table of host programs standing in for DOS ones.
#include "platform/machine/Programs.h"

#include <map>

#include "platform/machine/Drives.h"

namespace Programs {
namespace {

std::map<std::string, std::vector<std::string>> installed;  // key: normalised DOS path

// "c:/proaudio/pas.exe" and "\PROAUDIO\PAS.EXE" on drive C: give the same key.
std::string Key(std::string_view dos_path) {
    std::string key;
    for (char c : dos_path) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        key += c;
    }
    if (!key.empty() && key[0] == '\\') key.insert(0, std::string(1, Drives::CurrentDrive()) + ":");
    return key;
}

}  // namespace

void Install(std::string dos_path, std::vector<std::string> host_argv) {
    installed[Key(dos_path)] = std::move(host_argv);
}

void Clear() { installed.clear(); }

std::optional<std::vector<std::string>> Find(std::string_view dos_path) {
    auto it = installed.find(Key(dos_path));
    if (it == installed.end()) return std::nullopt;
    return it->second;
}

}  // namespace Programs
