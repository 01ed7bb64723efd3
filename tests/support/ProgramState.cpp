// SPDX-License-Identifier: GPL-3.0-or-later
// The program modules put back to their start values, and the program run
// as a test body.
#include "ProgramState.h"

#include <utility>

#include "astro/RA_DEC.h"
#include "astro/azel36.h"
#include "astro/mylatlon.h"
#include "config/Config.h"
#include "display/Frame.h"
#include "display/MenuSt.h"
#include "display/ScrnUn.h"
#include "display/kulrsel.h"
#include "engine/FFTUn.h"
#include "engine/WinRol.h"
#include "engine/longterm.h"
#include "lookup/cheatun.h"
#include "measure/dbscale.h"
#include "measure/syn_unit.h"
#include "media/SoundRec.h"
#include "media/WAVGIF.h"
#include "media/dgif.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "pointer/DPMIMOUS.h"
#include "pointer/MOUSESUB.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace korvel_test {
namespace {

// Puts the program's global state under a test's control: it resets the modules, starts units and
// graphics, runs a body through Rtl::RunProgram and reads pixels back from a page. RunAsProgram
// parks the body in this variable and passes on RunBody, a plain function that calls it, so there
// is room for one body at a time and a nested run would replace it. The fixtures build on one
// another: the machine boots first, then the state is reset, then GraphicsProgramTest starts
// graphics.
std::function<void()> program_body;

void RunBody() { program_body(); }

}  // namespace

void ResetProgramState() {
    Varibl::ResetState();
    FFTUn::ResetState();
    WinRol::ResetState();
    f::ResetState();
    longterm::ResetState();
    MenuSt::ResetState();
    ScrnUn::ResetState();
    Frame::ResetState();
    syn_unit::ResetState();
    Mouse::ResetState();
    MOUSESUB::ResetState();
    DPMIMOUS::ResetState();
    dbscale::ResetState();
    azel36::ResetState();
    mylatlon::ResetState();
    RA_DEC::ResetState();
    cheatun::ResetState();
    Config::ResetState();
    kulrsel::ResetState();
    WAVGIF::ResetState();
    SoundRec::ResetState();
    dgif::ResetState();
}

void StartProgram() {
    DPMIMOUS::InitUnit();
    Mouse::InitUnit();
    f::StartUp();
}

void StartGraphics() {
    Graph::RegisterBGIfont(Graph::SmallFontData());
    std::int16_t driver = Graph::Detect, mode = 0;
    // Detect leaves the choice of driver and mode to InitGraph; the next call then sets the mode
    // the tests rely on, whatever was chosen.
    Graph::InitGraph(driver, mode, "");
    Graph::SetGraphMode(Graph::EGAHi);
}

int RunAsProgram(std::function<void()> body) {
    program_body = std::move(body);
    int code = Rtl::RunProgram(&RunBody);
    // The body may hold references to a test's locals, so it is dropped as soon as the run is
    // over.
    program_body = nullptr;
    return code;
}

// Reads through Graph as the program would, in screen coordinates.
template <typename F>
void OnPage(int page, F&& read) {
    Graph::ViewPortType saved{};
    Graph::GetViewSettings(saved);
    const std::int16_t x = Graph::GetX(), y = Graph::GetY();
    // The page to go back to comes from the program's own flag, not from Graph: page0 true means
    // page 0, false page 1. The flag must therefore agree with the active page when this is
    // called.
    const std::uint16_t active = static_cast<std::uint16_t>(Varibl::page0 ? 0 : 1);
    Graph::SetActivePage(static_cast<std::uint16_t>(page));
    // With the origin at the top left corner of the screen, the coordinates used by read are
    // screen coordinates.
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    read();
    Graph::SetActivePage(active);
    Graph::SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.Clip);
    // The pen goes back last, because setting a viewport moves it to the origin and its position
    // is relative to the viewport.
    Graph::MoveTo(x, y);
}

int PixelOnPage(int page, int x, int y) {
    int colour = -1;
    OnPage(page, [&] { colour = Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)); });
    return colour;
}

std::uint64_t PageHash(int page) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    OnPage(page, [&] {
        // One hashing step for each pixel, row by row. The order enters the result, so the same
        // colours in other places normally give another digest.
        for (std::int16_t y = 0; y <= Graph::GetMaxY(); ++y)
            for (std::int16_t x = 0; x <= Graph::GetMaxX(); ++x)
                hash = (hash ^ Graph::GetPixel(x, y)) * 1099511628211ull;
    });
    return hash;
}

}  // namespace korvel_test

void ProgramTest::SetUp() {
    MachineTest::SetUp();
    korvel_test::ResetProgramState();
}

int ProgramTest::RunStarted(const std::function<void()>& actions) {
    // Capturing by reference is enough, since the body has finished when RunAsProgram returns. If
    // the actions halt the program, OrderlyShutdown below is not reached and the exit chain alone
    // follows.
    return korvel_test::RunAsProgram([&actions] {
        korvel_test::StartProgram();
        actions();
        f::OrderlyShutdown();
    });
}

void GraphicsProgramTest::SetUp() {
    ProgramTest::SetUp();
    korvel_test::StartGraphics();
}

void GraphicsProgramTest::TearDown() {
    // Graphics must close while the machine is still up, so this comes before the base TearDown.
    Graph::CloseGraph();
    ProgramTest::TearDown();
}
