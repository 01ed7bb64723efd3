// The run screen's header: buttons, scales, captions and readouts where the
// layout puts them, alike on both pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "engine/Varibl.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/ToneLog.h"
#include "platform/graph/Screen.h"
#include "support/MachineFixture.h"
#include "support/ProgramState.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

class RunScreen : public MachineTest {
protected:
    RunScreen() : out_dir_(std::filesystem::current_path()) {}
    void SetUp() override {
        MachineTest::SetUp();
        korvel_test::ResetProgramState();
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        Graph::RegisterBGIfont(Graph::SmallFontData());
        Graph::SetGraphMode(Graph::EGAHi);
    }
    void TearDown() override {
        Graph::CloseGraph();
        MachineTest::TearDown();
    }

    // A copy of a page; page 0 is made visual again.
    static Pixels Snap(std::uint16_t page, std::uint16_t shown = 0) {
        Graph::SetVisualPage(page);
        const std::uint8_t* p = Screen::VisualPixels();
        Pixels copy(p, p + 640 * 350);
        Graph::SetVisualPage(shown);
        return copy;
    }
    static std::uint8_t At(const Pixels& page, int x, int y) { return page[y * 640 + x]; }
    static int Differences(const Pixels& a, const Pixels& b, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(a, x, y) != At(b, x, y);
        return n;
    }
    // What `draw` puts on a cleared page 1 (page 1 is left cleared).
    static Pixels Expected(const std::function<void()>& draw) {
        Graph::SetActivePage(1);
        Graph::ClearDevice();
        draw();
        Pixels result = Snap(1);
        Graph::ClearDevice();
        Graph::SetActivePage(0);
        return result;
    }
    static void Text(std::uint16_t font, std::uint16_t size, std::uint16_t h, std::uint16_t v, int x, int y,
                     std::string_view s) {
        Graph::SetTextStyle(font, Graph::HorizDir, size);
        Graph::SetTextJustify(h, v);
        Graph::OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s);
    }
    // Writes a page as a PNG in the test program's directory, scaled up.
    void WritePng(const std::string& name, const Pixels& page, int rows, int scale) {
        Pixels big(static_cast<std::size_t>(640 * scale * rows * scale));
        for (int y = 0; y < rows * scale; ++y)
            for (int x = 0; x < 640 * scale; ++x) big[y * 640 * scale + x] = At(page, x / scale, y / scale);
        EXPECT_TRUE(Screen::WritePng((out_dir_ / name).string(), big.data(), 640 * scale, rows * scale));
    }

    std::filesystem::path out_dir_;
};

struct HeaderButton {
    const char* name;
    int x1, y1, x2, y2;
};

constexpr HeaderButton kButtons[] = {
    {"F1", 120, 10, 135, 21},   {"F2", 169, 10, 184, 21},   {"F3", 218, 10, 233, 21},
    {"F4", 267, 10, 282, 21},   {"F5", 316, 10, 331, 21},   {"F6", 365, 10, 380, 21},
    {"F7", 414, 10, 429, 21},   {"F8", 463, 10, 478, 21},   {"Find", 168, 50, 183, 61},
    {"Record", 238, 50, 253, 61}, {"ClrScr", 337, 50, 352, 61}, {"Exit", 415, 49, 450, 60},
    {"Auto", 74, 32, 85, 53},   {"Up", 86, 32, 97, 42},     {"Down", 86, 43, 97, 53},
    {"LTS", 0, 64, 15, 75},
};

TEST_F(RunScreen, ButtonsAreRaisedWithTheirFaceColours) {
    for (const bool on : {false, true}) {
        Varibl::AutoRecord = on;
        Varibl::LTS = on;
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        for (const HeaderButton& b : kButtons) {
            std::uint8_t face = Graph::LightGray;
            if (on && std::string(b.name) == "Record") face = Graph::Red;
            if (on && std::string(b.name) == "LTS") face = Graph::LightGreen;
            SCOPED_TRACE(std::string(b.name) + (on ? " on" : " off"));
            EXPECT_EQ(At(page, b.x1 + 1, b.y1 + 1), face);
            for (const auto& [x, y] : {std::pair{b.x1, b.y1}, {b.x2, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}})
                EXPECT_EQ(At(page, x, y), Graph::White);
            EXPECT_EQ(At(page, b.x2 - 1, b.y1 + 1), Graph::DarkGray);  // right shadow
            EXPECT_EQ(At(page, b.x1 + 1, b.y2 - 1), Graph::DarkGray);  // bottom shadow
        }
        // The key names are black on the faces.
        EXPECT_GT(Differences(page, Pixels(640 * 350, Graph::LightGray), 121, 11, 133, 19), 0);
        // The Record and LTS letters take the switch's colours.
        int white_r = 0, red_lt = 0;
        for (int y = 51; y < 61; ++y)
            for (int x = 239; x < 252; ++x) white_r += At(page, x, y) == Graph::White;
        for (int y = 65; y < 75; ++y)
            for (int x = 1; x < 14; ++x) red_lt += At(page, x, y) == Graph::Red;
        EXPECT_EQ(white_r > 0, on);
        EXPECT_EQ(red_lt > 0, on);
    }
}

TEST_F(RunScreen, AutoButtonBarMarksManualColour) {
    for (const bool automatic : {false, true}) {
        Varibl::Auto = automatic;
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        for (int x = 76; x <= 82; ++x)
            EXPECT_EQ(At(page, x, 37), automatic ? Graph::LightGray : Graph::Black) << x;
        // The white box around the level value.
        EXPECT_EQ(At(page, 45, 32), Graph::White);
        EXPECT_EQ(At(page, 60, 53), Graph::White);
        const Pixels want = Expected([&] {
            Graph::SetViewPort(46, 33, 73, 52, true);
            Graph::SetColor(Graph::Yellow);
            if (automatic) Text(Graph::SmallFont, 4, Graph::CenterText, Graph::CenterText, 13, 8, "Auto");
            else Text(Graph::DefaultFont, 1, Graph::CenterText, Graph::CenterText, 14, 10, "150");
        });
        EXPECT_EQ(Differences(page, want, 46, 33, 73, 52), 0);
    }
}

struct Label {
    const char* text;
    int X;
};

TEST_F(RunScreen, ScaleLabelsAndTicks) {
    struct Case {
        bool wide;
        std::vector<Label> labels;
        std::vector<int> majors, minors;
    };
    const Case narrow{false,
                      {{"0.3", 25}, {"0.4", 74}, {"0.5", 123}, {"0.6", 172}, {"0.7", 221}, {"0.8", 270},
                       {"0.9", 320}, {"1.0", 369}, {"1.1", 418}, {"1.2", 467}, {"1.3", 516}, {"1.4", 565},
                       {"1.5", 614}},
                      {25, 74, 123, 172, 221, 270, 320, 369, 418, 467, 516, 565, 614},
                      {}};
    // The wide band labels every 200 Hz and ends at 2.7; 200 Hz lies at X 2, too
    // near the edge for a label, but gets its ticks.
    const Case wide{true,
                    {{"0.3", 27}, {"0.5", 77}, {"0.7", 127}, {"0.9", 177}, {"1.1", 227}, {"1.3", 277},
                     {"1.5", 327}, {"1.7", 377}, {"1.9", 427}, {"2.1", 477}, {"2.3", 527}, {"2.5", 577},
                     {"2.7", 627}},
                    {2, 27, 52, 77, 102, 127, 152, 177, 202, 227, 252, 277, 302, 327, 352, 377, 402, 427, 452,
                     477, 502, 527, 552, 577, 602, 627},
                    {}};
    for (Case c : {narrow, wide}) {
        SCOPED_TRACE(c.wide ? "wide" : "narrow");
        Varibl::WideBnd = c.wide;
        Varibl::MinZ = c.wide ? 95 : 125;
        Varibl::MaxZ = c.wide ? 1375 : 775;
        Varibl::XStep = 640.0f / (c.wide ? 1281.0f : 651.0f);
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        const Pixels want = Expected([&] {
            Graph::SetViewPort(0, 0, 639, 79, false);
            Graph::SetColor(Graph::Yellow);
            for (const Label& l : c.labels) {
                Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, l.X - 6, 61, l.text);
                Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, l.X - 6, 340, l.text);
            }
        });
        // Label rows clear of "KHz", the LTS button and the ticks.
        EXPECT_EQ(Differences(page, want, 16, 63, 639, 72), 0);
        EXPECT_EQ(Differences(page, want, 0, 345, 639, 349), 0);
        // Major ticks alone on rows 76 (above) and 342 (below).
        std::vector<int> majors, lower_majors;
        for (int x = 0; x < 640; ++x) {
            if (At(page, x, 76) == Graph::Yellow) majors.push_back(x - 1);
            if (At(page, x, 342) == Graph::Yellow) lower_majors.push_back(x - 1);
        }
        EXPECT_EQ(majors, c.majors);
        EXPECT_EQ(lower_majors, c.majors);
        // Minor ticks join them on the bottom rows.
        std::vector<int> all, lower_all;
        for (int x = 0; x < 640; ++x) {
            if (At(page, x, 79) == Graph::Yellow) all.push_back(x);
            if (At(page, x, 340) == Graph::Yellow) lower_all.push_back(x);
        }
        std::vector<int> want_all;
        if (!c.wide) want_all = {6, 16};
        for (int X : c.majors) {
            std::vector<int> cols = c.wide ? std::vector<int>{X + 1, X + 13} : std::vector<int>{X + 1, X + 11, X + 21, X + 31, X + 41};
            for (int col : cols)
                if (col < 640) want_all.push_back(col);
        }
        EXPECT_EQ(all, want_all);
        EXPECT_EQ(lower_all, want_all);
    }
}

TEST_F(RunScreen, HeaderIsAlikeOnBothPagesAndTextSettingsComeBack) {
    Varibl::AzElFlag = true;
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    MenuSt::PlotScale();
    Graph::TextSettingsType ts;
    Graph::GetTextSettings(ts);
    EXPECT_EQ(ts.Font, Graph::SmallFont);
    EXPECT_EQ(ts.CharSize, 6);
    EXPECT_EQ(ts.Horiz, Graph::RightText);
    EXPECT_EQ(ts.Vert, Graph::CenterText);
    const Pixels zero = Snap(0), one = Snap(1);
    EXPECT_EQ(Differences(zero, one, 0, 0, 639, 79), 0);
    EXPECT_EQ(Differences(zero, one, 0, 340, 639, 349), 0);
    // Something is drawn, and the waterfall is empty.
    EXPECT_GT(Differences(zero, Pixels(640 * 350, 0), 0, 0, 639, 79), 2000);
    EXPECT_EQ(Differences(zero, Pixels(640 * 350, 0), 0, 80, 639, 339), 0);
    // The title, and the Az/El outline.
    EXPECT_GT(Differences(zero, Pixels(640 * 350, 0), 180, 0, 267, 7), 20);
    EXPECT_EQ(At(zero, 615, 8), Graph::LightGray);
    EXPECT_EQ(At(zero, 625, 40), Graph::LightGray);
    WritePng("MenuSt_header.png", zero, 350, 1);
    WritePng("MenuSt_header_x3.png", zero, 80, 3);
}

TEST_F(RunScreen, PeakFrequencyReadout) {
    struct Case {
        const char* StringZ;
        const char* shown;
    };
    for (const Case c : {Case{"1018", "1018"}, Case{"12345", "0000"}, Case{"7", "7"}, Case{"", ""}}) {
        SCOPED_TRACE(c.StringZ);
        Varibl::StringZ = c.StringZ;
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
        Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
        Graph::SetColor(Graph::Yellow);
        Graph::SetActivePage(0);
        Graph::ClearDevice();
        MenuSt::setdatawindow();
        Graph::MoveTo(17, 123);
        MenuSt::WriteFreq();
        // The data window, its point and the text settings are back.
        Graph::ViewPortType vp;
        Graph::GetViewSettings(vp);
        EXPECT_EQ(vp.y1, 80);
        EXPECT_EQ(vp.y2, 349);
        EXPECT_TRUE(vp.Clip);
        EXPECT_EQ(Graph::GetX(), 17);
        EXPECT_EQ(Graph::GetY(), 123);
        Graph::TextSettingsType ts;
        Graph::GetTextSettings(ts);
        EXPECT_EQ(ts.Font, Graph::SmallFont);
        EXPECT_EQ(ts.Horiz, Graph::LeftText);
        const Pixels page = Snap(0);
        const Pixels want = Expected([&] {
            Graph::SetViewPort(569, 0, 600, 8, true);
            Graph::SetColor(Graph::Yellow);
            Text(Graph::DefaultFont, 1, Graph::RightText, Graph::CenterText, 33, 4, c.shown);
        });
        EXPECT_EQ(Differences(page, want, 560, 0, 610, 20), 0);
        EXPECT_EQ(Differences(page, Pixels(640 * 350, 0), 569, 0, 600, 8) > 0, *c.shown != 0);
    }
}

TEST_F(RunScreen, ProcessorLoadReadoutUsesTheCurrentFont) {
    MenuSt::CPUpercentString = "87";
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::LightGreen);
    MenuSt::PasteCPUpercent();
    const Pixels page = Snap(0);
    const Pixels want = Expected([&] {
        Graph::SetViewPort(569, 10, 600, 18, true);
        Graph::SetColor(Graph::LightGreen);
        Text(Graph::SmallFont, 4, Graph::RightText, Graph::CenterText, 33, 4, "87%");
    });
    EXPECT_EQ(Differences(page, want, 560, 0, 610, 30), 0);
    EXPECT_GT(Differences(page, Pixels(640 * 350, 0), 569, 10, 600, 18), 0);
}

TEST_F(RunScreen, WindowNames) {
    const char* names[] = {"OFF", "Parzen", "Hamming", "Cosine", ""};
    for (std::int16_t filter = 0; filter <= 4; ++filter) {
        SCOPED_TRACE(filter);
        Varibl::WindowFilter = filter;
        for (std::uint16_t page : {0, 1}) {
            Graph::SetActivePage(page);
            Graph::ClearDevice();
        }
        Graph::SetActivePage(0);
        MenuSt::WriteSmoothFilter(filter % 2 == 1 ? 1 : 0);  // both pages for odd filters
        const Pixels zero = Snap(0), one = Snap(1);
        const Pixels want = Expected([&] {
            Graph::SetViewPort(357, 32, 406, 48, true);
            Graph::SetColor(Graph::LightGray);
            Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, 1, -2, names[filter]);
        });
        EXPECT_EQ(Differences(zero, want, 340, 20, 420, 60), 0);
        const Pixels empty(640 * 350, 0);
        EXPECT_EQ(Differences(one, filter % 2 == 1 ? want : empty, 340, 20, 420, 60), 0);
        EXPECT_EQ(Differences(zero, empty, 357, 32, 406, 48) == 0, filter == 4);
    }
}

TEST_F(RunScreen, ColourMethodSwitchesOnBothPagesOrDuringPlaybackOnlyTheCurrent) {
    for (const bool playback : {false, true}) {
        SCOPED_TRACE(playback ? "playback" : "run");
        Varibl::Auto = false;
        MenuSt::PlotScale();
        // The shown page is page 1.
        Varibl::page0 = false;
        Varibl::view = 1;
        Varibl::hid = 0;
        Graph::SetVisualPage(1);
        Graph::SetActivePage(1);
        Varibl::GIFmode = playback;
        const Pixels before0 = Snap(0, 1), before1 = Snap(1, 1);
        MenuSt::ColorMethodButton();
        EXPECT_TRUE(Varibl::Auto);
        EXPECT_FALSE(Varibl::page0);
        const Pixels after0 = Snap(0, 1), after1 = Snap(1, 1);
        // The "A" button loses its bar and the box shows "Auto".
        EXPECT_EQ(At(after1, 79, 37), Graph::LightGray);
        EXPECT_GT(Differences(before1, after1, 46, 33, 73, 52), 0);
        if (playback) {
            EXPECT_EQ(Differences(before0, after0, 0, 0, 639, 349), 0);
        } else {
            EXPECT_EQ(Differences(after0, after1, 0, 0, 639, 79), 0);
        }
        // Drawing goes on on the shown page.
        Graph::SetViewPort(0, 0, 639, 349, false);
        Graph::PutPixel(300, 200, Graph::Magenta);
        EXPECT_EQ(At(Snap(1, 1), 300, 200), Graph::Magenta);
        EXPECT_EQ(At(Snap(0, 1), 300, 200), 0);
    }
}

TEST_F(RunScreen, AFileErrorBeepsOnceWhenTheSaveCaptionIsDrawn) {
    Rtl::IOCheck = false;
    Rtl::File missing;
    Rtl::Assign(missing, "NOSUCH.DAT");
    Rtl::Reset(missing);
    Rtl::IOCheck = true;
    ToneLog::Clear();
    MenuSt::FrontHdrViewport();
    MenuSt::F2label();
    ASSERT_EQ(ToneLog::Entries().size(), 2u);
    EXPECT_EQ(ToneLog::Entries()[0].hz, 800);
    EXPECT_EQ(ToneLog::Entries()[1].hz, 0);
    EXPECT_EQ(ToneLog::Entries()[1].at_us - ToneLog::Entries()[0].at_us, 20000);
    EXPECT_EQ(Rtl::IOResult(), 0);
    MenuSt::F2label();  // the error was cleared by the query
    EXPECT_EQ(ToneLog::Entries().size(), 2u);
}

}  // namespace
