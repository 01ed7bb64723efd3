// SPDX-License-Identifier: GPL-3.0-or-later
// Quote: user text (an argument, a script word, a path) as it is echoed in a
// message: in double quotes, with what a terminal would act on escaped.
// Internal to the platform.
#pragma once

#include <string>
#include <string_view>

namespace Quote {

// `text` between double quotes. Control bytes, DEL, C1 controls and bytes
// that are no part of well-formed UTF-8 come as \xHH; a quote or backslash
// gets a backslash; well-formed UTF-8 letters stay as they are.
std::string Quoted(std::string_view text);

}  // namespace Quote
