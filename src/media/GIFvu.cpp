// SPDX-License-Identifier: GPL-3.0-or-later
// GIFvu: the viewer: the decoded picture with its blinking waiting line, or
// the error screen, each until a key or a click.
#include "media/GIFvu.h"

#include <cstdint>

#include "media/dgif.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"

namespace GIFvu {

namespace {

// A leave request ends the wait as a key would.
bool KeyOrClick() {
    Mouse::ReadMouse();
    return Crt::KeyPressed() || Mouse::MouseClicked || Session::LeaveRequested();
}

// Takes the key (both codes of an extended key) or the click that ended a wait.
void ConsumeKeyOrClick() {
    if (Crt::KeyPressed() && Crt::ReadKey() == 0) Crt::ReadKey();
    Mouse::MouseClicked = false;
}

void flash() {
    constexpr std::string_view waiting = "Any key to continue...";
    Graph::SetViewPort(0, static_cast<std::int16_t>(Graph::GetMaxY() - 8), 184, Graph::GetMaxY(), true);
    Graph::ClearViewPort();
    std::uint16_t colour = Graph::White;
    Graph::SetColor(colour);
    Graph::OutTextXY(0, 0, waiting);
    std::uint16_t hour = 0, minute = 0, second = 0, sec100 = 0;
    Dos::GetTime(hour, minute, second, sec100);
    std::uint16_t shown = second;
    while (!KeyOrClick()) {
        Dos::GetTime(hour, minute, second, sec100);
        if (second == shown) continue;
        shown = second;
        colour = colour == Graph::White ? Graph::DarkGray : Graph::White;
        Graph::SetColor(colour);
        Graph::OutTextXY(0, 0, waiting);
    }
    ConsumeKeyOrClick();
    Graph::ClearDevice();
    Graph::SetViewPort(0, 0, 639, Graph::GetMaxY(), true);
}

void ErrorScreen() {
    Graph::ClearDevice();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), false);
    Graph::SetColor(Graph::Yellow);
    Graph::Rectangle(0, 150, Graph::GetMaxX(), 200);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::OutTextXY(320, 170, "ERROR! - Not GIF file or other error during read");
    Graph::OutTextXY(320, 185, "( Any key to continue... )");
    while (!KeyOrClick()) {}
    ConsumeKeyOrClick();
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

}  // namespace

void RunDecoder(std::string_view thefile) {
    Mouse::HideMouse();
    const bool shown = dgif::degif(thefile, 0, 0);
    Mouse::ShowMouse();
    if (shown) flash();
    else ErrorScreen();
}

void ViewGif(std::string_view thefile) {
    RunDecoder(thefile);
    // The browser and the run screen draw on two 640 x 350 pages.
    if (Graph::GetGraphMode() != Graph::EGAHi) Graph::SetGraphMode(Graph::EGAHi);
}

}  // namespace GIFvu
