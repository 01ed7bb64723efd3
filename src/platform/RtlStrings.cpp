// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: the string routines of the run time (Copy, Pos, UpCase).
#include "platform/Rtl.h"

namespace Rtl {

std::string Copy(std::string_view s, int index, int count) {
    // As the run time did: an index before the start counts from the first
    // character, one past the end gives an empty text, the count is clipped.
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
    std::size_t start = static_cast<std::size_t>(index - 1);
    std::size_t n = std::min(static_cast<std::size_t>(count), s.size() - start);
    return std::string(s.substr(start, n));
}

int Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char UpCase(char c) {
    // Only a..z, as the run time's UpCase: code page 437 letters stay.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpCaseStr(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpCase(c);
    return out;
}

}  // namespace Rtl
