// SPDX-License-Identifier: GPL-3.0-or-later
// WinRol: scrolling without a full-screen copy. While the last ten rows of
// the shown page are drawn, the shown waterfall goes to the hidden page ten
// rows higher, one 25-row strip per line; then the pages swap roles.
#include "engine/WinRol.h"

#include "display/MenuSt.h"
#include "engine/longterm.h"
#include "measure/dbscale.h"
#include "media/SoundRec.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace WinRol {

using namespace Varibl;

namespace {

// One direction of a flip: the page about to be hidden gets an empty
// bottom window, then `shown` becomes the visual and active page.
void TurnTo(std::uint16_t shown) {
    Mouse::HideMouse();
    Graph::SetViewPort(0, 330, 639, 339, true);
    Graph::ClearViewPort();
    Graph::SetViewPort(0, menusize, Graph::GetMaxX(), Graph::GetMaxY(), false);
    page0 = shown == 0;
    hid = static_cast<std::int16_t>(1 - shown);
    view = static_cast<std::int16_t>(shown);
    Graph::SetVisualPage(shown);
    Graph::SetActivePage(shown);
    Mouse::SetMousePage(shown);
    onpage = static_cast<std::int16_t>(onpage + 1);
    Graph::MoveTo(0, firstlineofbotwind);
    Mouse::ShowMouse();
}

// The roles after a clear: page 0 shown and drawn on, no flip yet.
void FirstPageRoles() {
    Graph::SetActivePage(0);
    Graph::SetVisualPage(0);
    hid = 1;
    view = 0;
    page0 = true;
    onpage = 0;
}

}  // namespace

void ResetState() { state = {}; }

void loadPIF() {
    menusize = 80;
    windowwidth = 640;
    scrnsize = static_cast<std::int16_t>(340 - menusize);
    firstlineonhiddenpage = 1;
}

void ConfigDataWindow() {
    scrnsize = static_cast<std::int16_t>(340 - menusize);
    firstlineonhiddenpage = 1;
    firstbyte = static_cast<std::int16_t>(firstlineonhiddenpage - 1);
    lastlinemidwindow = static_cast<std::int16_t>(scrnsize - lowwindowsize - 1);
    firstlineofbotwind = static_cast<std::int16_t>(scrnsize - lowwindowsize);
    datalines = static_cast<std::int16_t>((scrnsize - lowwindowsize) / lowwindowsize);
    startof = lowwindowsize;
    endof = static_cast<std::int16_t>(startof + datalines - 1);
    scrnsize = static_cast<std::int16_t>(scrnsize - 1);
}

void writetohiddenpage() {
    if (YesMouse) Mouse::HideMouse();
    const auto right = static_cast<std::int16_t>(windowwidth - 1);
    Rtl::HeapBlock strip(Graph::ImageSize(0, startof, right, endof));
    Graph::GetImage(0, startof, right, endof, strip.data());
    Graph::SetActivePage(static_cast<std::uint16_t>(hid));
    Graph::PutImage(0, firstbyte, strip.data(), Graph::NormalPut);
    strip.Free();
    Graph::SetActivePage(static_cast<std::uint16_t>(view));
    startof = static_cast<std::int16_t>(startof + datalines);
    endof = static_cast<std::int16_t>(startof + datalines - 1);
    firstbyte = static_cast<std::int16_t>(firstbyte + datalines);
    if (YesMouse) Mouse::ShowMouse();
}

void FlipPage() {
    // Each S/N entry stays with its waterfall row.
    for (std::size_t i = 0; i <= 259; ++i) SNbins[i] = SNbins[i + 10];
    for (std::size_t i = 250; i <= 259; ++i) SNbins[i] = 0;
    SoundRec::ScrollRows();  // and so does each row's audio
    if (bndlimit) dbscale::TakeOffBndLines();
    if (onpage % 2 != 0) pageone();
    else pagezero();
    LineCnt = static_cast<std::int16_t>(firstlineofbotwind - 1);
    MenuSt::setdatawindow();
    ConfigDataWindow();
    if (TODflag) MenuSt::WriteTOD();
    if (bndlimit) dbscale::PutBackBndLines();
}

void pagezero() { TurnTo(1); }

void pageone() { TurnTo(0); }

void ClearScreen_s() {
    longterm::EndGroup();  // the lines drawn so far go to the store before they are gone
    Mouse::HideMouse();
    if (bndlimit) dbscale::dropbndlinemem();
    SoundRec::ResetSoundBuffer();
    loadPIF();
    ConfigDataWindow();
    MenuSt::PlotScale();
    MenuSt::setdatawindow();
    FirstPageRoles();
    f::IsThereAMouse();
    FirstPageRoles();  // once more after the mouse start-up: kept as the original had it
    if (AzElFlag) {
        Graph::SetViewPort(0, 0, 639, 80, true);
        NewTimeWritten = true;
        Graph::SetColor(Graph::LightGray);  // the header's own outline colour
        Graph::Rectangle(615, 8, 625, 40);
    }
    MenuSt::setdatawindow();
    LineCnt = ConfigSetupPerformed ? 0 : -1;
    Mouse::ReadMouse();
    Mouse::ShowMouse();
}

}  // namespace WinRol
