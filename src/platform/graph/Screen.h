// SPDX-License-Identifier: GPL-3.0-or-later
// Screen: what the backends need of the graphics pages. Internal to the platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Screen {

// True while a graphics mode is set (false in text mode).
bool GraphicsMode();
int Width();
int Height();
// The visual page, one colour index (0..15) a pixel, row after row.
const std::uint8_t* VisualPixels();
// Changes whenever what the visual page shows may have changed.
std::uint64_t Generation();
// The standard 16-colour palette as 0xRRGGBB.
const std::array<std::uint32_t, 16>& Palette();
// A fresh machine's graphics: no pages, no font registered, every setting
// as before InitGraph.
void Reset();
// Writes the visual page as a PNG; false on failure, with the reason in
// `reason` when given.
bool WritePng(const std::string& path, std::string* reason = nullptr);
// The same for any colour-index image (a test's enlarged picture).
bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height,
              std::string* reason = nullptr);

}  // namespace Screen
