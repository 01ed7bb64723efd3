// SPDX-License-Identifier: GPL-3.0-or-later
// A text file as the program writes it, split into its CR LF lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvel_test {

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines without their CR LF; a last line without one counts too.
inline std::vector<std::string> CrLfLines(const std::filesystem::path& path) {
    const std::string text = FileText(path);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

}  // namespace korvel_test
