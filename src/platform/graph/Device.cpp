// SPDX-License-Identifier: GPL-3.0-or-later
// Mode setting and the settings a mode set restores.
#include "platform/graph/Device.h"

#include <algorithm>

namespace Graph::detail {

// One device state is shared by the whole library: a mode set rebuilds the pages, then repoints
// active_pixels, then resets the settings. Every viewport change passes through SetViewport, which
// derives the clip rectangle that plotting tests against.
Device device;

namespace {

struct ModeGeometry {
    int width_px, height_px, pages;
};

ModeGeometry GeometryOf(std::int16_t mode) {
    // Any mode other than VGAHi gets 640 x 350 with two pages.
    return mode == VGAHi ? ModeGeometry{640, 480, 1} : ModeGeometry{640, 350, 2};
}

}  // namespace

void SetMode(std::int16_t mode) {
    const ModeGeometry geometry = GeometryOf(mode);
    device.mode = mode;
    device.width = geometry.width_px;
    device.height = geometry.height_px;
    device.page_count = geometry.pages;
    const auto size_px = static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height);
    for (int page = 0; page < 2; ++page) {
        if (page < device.page_count) device.pages[page].assign(size_px, kBackground);
        else device.pages[page] = {};
    }
    device.active = 0;
    device.visual = 0;
    // Taken after the assign, which may move the page's storage, and before ResetSettings, since
    // SetViewport leaves an empty clip while this pointer is null.
    device.active_pixels = device.pages[0].data();
    device.graphics = true;
    ResetSettings();
    ++device.generation;
}

void ReleasePages() {
    for (auto& page : device.pages) page = {};
    device.page_count = 0;
    device.active = 0;
    device.visual = 0;
    // Must be null before SetViewport below, so that the clip becomes empty and InClip refuses
    // every point.
    device.active_pixels = nullptr;
    device.graphics = false;
    SetViewport(Rect{}, true);
    ++device.generation;
}

void ResetSettings() {
    SetViewport(Rect{0, 0, device.width - 1, device.height - 1}, true);
    device.colour = White;
    device.fill_pattern = SolidFill;
    device.fill_colour = White;
    device.line_bits = 0xFFFF;
    device.text = TextSettingsType{};
}

void SetViewport(const Rect& viewport, bool clip) {
    device.viewport = viewport;
    device.viewport_clip = clip;
    device.cp_x = 0;
    device.cp_y = 0;
    if (device.active_pixels == nullptr) {
        device.clip = Rect{};
        return;
    }
    const Rect screen{0, 0, device.width - 1, device.height - 1};
    if (!clip) {
        device.clip = screen;
        return;
    }
    // A viewport of 600..700 on a 640-wide screen clips to 600..639, while its origin for relative
    // coordinates stays at 600.
    device.clip = Rect{std::max(viewport.x1, screen.x1), std::max(viewport.y1, screen.y1),
                       std::min(viewport.x2, screen.x2), std::min(viewport.y2, screen.y2)};
}

}  // namespace Graph::detail
