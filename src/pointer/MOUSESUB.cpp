// SPDX-License-Identifier: GPL-3.0-or-later
// MOUSESUB: the drawn pointer. The cell is kept as three images: the screen
// under it, the screen mask (AND) and the pointer (OR), so that moving the
// pointer costs three image puts.
#include "pointer/MOUSESUB.h"

#include <algorithm>

#include "platform/Graph.h"
#include "pointer/Mouse.h"

namespace MOUSESUB {

namespace {

// State no other module uses.
struct Local {
    std::int16_t MouseImageX = 0, MouseImageY = 0;  // top-left corner of the cell
    std::int16_t EndImageX = 0, EndImageY = 0;      // corner + 15
    std::int16_t MouseColor = -1;                   // -1: the highest colour
};
Local local;
auto& MouseImageX = local.MouseImageX;
auto& MouseImageY = local.MouseImageY;
auto& EndImageX = local.EndImageX;
auto& EndImageY = local.EndImageY;
auto& MouseColor = local.MouseColor;

// The pointer works in screen coordinates on the active page; the caller's
// viewport and current point are put back afterwards.
class WholeScreen {
public:
    WholeScreen() {
        Graph::GetViewSettings(saved_);
        x_ = Graph::GetX();
        y_ = Graph::GetY();
        Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    }
    ~WholeScreen() {
        Graph::SetViewPort(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.Clip);
        Graph::MoveTo(x_, y_);
    }
    WholeScreen(const WholeScreen&) = delete;
    WholeScreen& operator=(const WholeScreen&) = delete;

private:
    Graph::ViewPortType saved_;
    std::int16_t x_ = 0, y_ = 0;
};

// Paints the clipped cell from one half of the current mask: `on` where the
// bit is 1, colour 0 where it is 0.
void PaintMask(std::size_t first_word, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::uint16_t on) {
    for (std::int16_t y = y1; y <= y2; ++y) {
        const std::uint16_t row = Mouse::CurMouseMask.Mask[first_word + static_cast<std::size_t>(y - MouseImageY)];
        for (std::int16_t x = x1; x <= x2; ++x) {
            const bool bit = (row >> (15 - (x - MouseImageX))) & 1;
            Graph::PutPixel(x, y, bit ? on : 0);
        }
    }
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

void ShowSimMouse() {
    WholeScreen screen;
    if (Mouse::MouseVisible && MouseBack.allocated())
        Graph::PutImage(OldImageX, OldImageY, MouseBack.data(), Graph::CopyPut);
    MouseImageX = static_cast<std::int16_t>(Mouse::MouseX - Mouse::CurMouseMask.HotX);
    MouseImageY = static_cast<std::int16_t>(Mouse::MouseY - Mouse::CurMouseMask.HotY);
    EndImageX = static_cast<std::int16_t>(MouseImageX + 15);
    EndImageY = static_cast<std::int16_t>(MouseImageY + 15);
    if (MouseImageX < 0 || MouseImageY < 0 || EndImageX > Graph::GetMaxX() || EndImageY > Graph::GetMaxY())
        MouseReDraw = true;
    if (!MouseBack.allocated() || MouseReDraw) {
        MakeSimMouse();
    } else {
        Graph::GetImage(MouseImageX, MouseImageY, EndImageX, EndImageY, MouseBack.data());
        Graph::PutImage(MouseImageX, MouseImageY, MouseMask.data(), Graph::AndPut);
        Graph::PutImage(MouseImageX, MouseImageY, MouseFore.data(), Graph::OrPut);
    }
    OldImageX = MouseImageX;
    OldImageY = MouseImageY;
    SimMouseX = Mouse::MouseX;
    SimMouseY = Mouse::MouseY;
    Mouse::MouseVisible = true;
}

void MakeSimMouse() {
    WholeScreen screen;
    const std::int16_t max_x = Graph::GetMaxX(), max_y = Graph::GetMaxY();
    // Corner 0 counts as off the screen too: such a cell is rebuilt every time.
    if (MouseImageX > 0 && MouseImageY > 0 && EndImageX < max_x && EndImageY < max_y) MouseReDraw = false;
    if (!MouseBack.allocated()) {
        MouseSize = Graph::ImageSize(0, 0, 15, 15);
        MouseBack = Rtl::HeapBlock(MouseSize);
        MouseMask = Rtl::HeapBlock(MouseSize);
        MouseFore = Rtl::HeapBlock(MouseSize);
    }
    const std::int16_t x1 = std::max<std::int16_t>(MouseImageX, 0), y1 = std::max<std::int16_t>(MouseImageY, 0);
    const std::int16_t x2 = std::min(EndImageX, max_x), y2 = std::min(EndImageY, max_y);
    Graph::GetImage(x1, y1, x2, y2, MouseBack.data());
    PaintMask(0, x1, y1, x2, y2, Graph::GetMaxColor());
    Graph::GetImage(x1, y1, x2, y2, MouseMask.data());
    PaintMask(16, x1, y1, x2, y2, static_cast<std::uint16_t>(MouseColor));
    Graph::GetImage(x1, y1, x2, y2, MouseFore.data());
    MouseImageX = x1;
    MouseImageY = y1;
    Graph::PutImage(MouseImageX, MouseImageY, MouseBack.data(), Graph::CopyPut);
    Graph::PutImage(MouseImageX, MouseImageY, MouseMask.data(), Graph::AndPut);
    Graph::PutImage(MouseImageX, MouseImageY, MouseFore.data(), Graph::OrPut);
}

// Erased at once rather than at the next show: drawing made while the
// pointer is hidden must not be covered by a stale background, and a page
// flip must not carry the old page's pixels to the new one.
void HideSimMouse() {
    if (!MouseBack.allocated()) return;
    WholeScreen screen;
    Graph::PutImage(OldImageX, OldImageY, MouseBack.data(), Graph::CopyPut);
}

void ReleaseSimMouse() {
    MouseBack.Free();
    MouseMask.Free();
    MouseFore.Free();
    MouseSize = 0;
    MouseImageX = MouseImageY = 0;
    EndImageX = EndImageY = 0;
    OldImageX = OldImageY = 0;
}

}  // namespace MOUSESUB
