// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: the program's path and parameters.
#include <utility>

#include "platform/Rtl.h"

namespace Rtl {
namespace {

// Holds the program name and parameters that SetParams last stored, both empty until then; index 0
// reads the name and index 1 reads parameters[0].
std::string program_name;
std::vector<std::string> parameters;

}  // namespace

std::uint16_t ParamCount() { return static_cast<std::uint16_t>(parameters.size()); }

std::string ParamStr(std::uint16_t index) {
    if (index == 0) return program_name;
    // An index past the list gives an empty text.
    return index <= parameters.size() ? parameters[index - 1] : std::string();
}

void SetParams(std::string program, std::vector<std::string> params) {
    program_name = std::move(program);
    parameters = std::move(params);
}

}  // namespace Rtl
