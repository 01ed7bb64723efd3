// SPDX-License-Identifier: GPL-3.0-or-later
// GIFvu: the picture viewer the file browser opens.
#pragma once

#include <string_view>

namespace GIFvu {

// Shows the picture `thefile` (name with extension) on the whole screen
// and returns when the operator has pressed a key or clicked; the screen is
// then cleared and back in the run screen's 640 x 350 two-page mode.
void ViewGif(std::string_view thefile);
// Decodes and draws the picture, then the waiting line; for a file that
// cannot be shown, the error screen.
void RunDecoder(std::string_view thefile);

}  // namespace GIFvu
