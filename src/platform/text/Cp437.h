// SPDX-License-Identifier: GPL-3.0-or-later
// Cp437: the characters of the PC's text screen (code page 437) as Unicode,
// for terminals. Internal to the platform.
#pragma once

#include <cstdint>
#include <string>

namespace Cp437 {

// The glyph of a character code as the PC showed it: 0 is a blank, 1..31
// and 127 the PC's pictures (smiles, arrows), 128..255 letters, box and
// shade characters.
char32_t ToUnicode(std::uint8_t code);

void AppendUtf8(std::string& out, char32_t u);

}  // namespace Cp437
