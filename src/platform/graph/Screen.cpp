// SPDX-License-Identifier: GPL-3.0-or-later
// Screen: the backends' view of the graphics pages.
#include "platform/graph/Screen.h"

#include "platform/graph/Device.h"

namespace Screen {

using Graph::detail::device;

bool GraphicsMode() { return device.graphics; }
int Width() { return device.width; }
int Height() { return device.height; }

// Null while there are no pages. Drawing goes to active_pixels, which need not be this page. The
// pointer refers to the page's own storage, so fetch it again after Reset.
const std::uint8_t* VisualPixels() { return device.page_count > 0 ? device.pages[device.visual].data() : nullptr; }

std::uint64_t Generation() { return device.generation; }

const std::array<std::uint32_t, 16>& Palette() {
    static constexpr std::array<std::uint32_t, 16> kPalette = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return kPalette;
}

void Reset() {
    // Saved first because the assignment below replaces the whole device, counter included; a
    // restarted count could match one a viewer has already seen.
    const std::uint64_t generation = device.generation;
    device = Graph::detail::Device{};
    device.generation = generation + 1;  // whoever shows the pages sees the change
}

// Checks for a page here so that the reason names the missing page; sizes and file errors are left
// to the other overload.
bool WritePng(const std::string& path, std::string* reason) {
    const std::uint8_t* pixels = VisualPixels();
    if (pixels == nullptr) {
        if (reason != nullptr) *reason = "no graphics page to take";
        return false;
    }
    return WritePng(path, pixels, device.width, device.height, reason);
}

}  // namespace Screen
