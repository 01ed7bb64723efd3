// SPDX-License-Identifier: GPL-3.0-or-later
// The run loop's Az/El panel with a station: over a minute change the five
// steps run a pass each and the panel, with the controller readout, shows
// the Moon where the independent ephemeris has it; with the object chosen
// it shows the object's panel.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AstroTestUtil.h"
#include "astro/RA_DEC.h"
#include "astro/azel36.h"
#include "astro/mylatlon.h"
#include "platform/Graph.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"

namespace {

using korvel_test::Picture;

class AzElPanel : public ProgramTest {
protected:
    AzElPanel() : ProgramTest(korvel_test::MachineOptions{.source = "sim", .start = "2026-12-21T09:04:50"}) {}

    // The run loop over the minute change, a snapshot after it.
    Picture RunOverTheMinute(bool moon, std::int16_t timezone = 0) {
        RunStarted([&] {
            Varibl::timezone = timezone;
            Varibl::AzElFlag = Varibl::TrackONOff = Varibl::ControllerReadout = true;
            Varibl::MoonOrObject = moon;
            Varibl::bkulr = Graph::Blue;
            Varibl::datkulr = Graph::White;
            Varibl::ltrkulr = Graph::LightCyan;
            mylatlon::RemoveNS("41.52 N");
            mylatlon::RemoveEW("88.50 W");
            Varibl::RAparams = "5.5755";
            Varibl::DECparams = "22.0145";
            PlayScript("wait 14\nsnapshot after.png\n");
            for (int pass = 0; pass < 30; ++pass) f::RunLoopPass();
        });
        Picture picture;
        EXPECT_TRUE(korvel_test::ReadPng((Dir() / "after.png").string(), picture));
        return picture;
    }
    // The Moon the ephemeris has for the station at a UT moment: elevation, azimuth.
    std::pair<double, double> Ephemeris(const char* ut) {
        const std::string oracle = astro_test::RunEphemeris(R"(
import math, sys, ephem
o = ephem.Observer()
o.lat, o.lon, o.elevation, o.pressure = '41.52', '-88.5', 0, 0
o.date = sys.argv[1]
m = ephem.Moon(o)
print(math.degrees(m.alt), math.degrees(m.az))
)",
                                                            {ut}, Dir());
        double alt_deg = 0, az_deg = 0;
        std::istringstream(oracle) >> alt_deg >> az_deg;
        return {alt_deg, az_deg};
    }
    static void ExpectShown(double alt_deg, double az_deg) {
        EXPECT_NEAR(std::stoi(azel36::MyAzm.str()), az_deg, 1.0);
        EXPECT_NEAR(std::stoi(azel36::MyElv.str()), alt_deg, 1.0);
    }
    // Where a colour is in the panel's half (upper or lower).
    static std::vector<bool> PanelInk(const Picture& p, int colour, bool upper) {
        std::vector<bool> ink;
        for (int y = upper ? 1 : 25; y <= (upper ? 23 : 47); ++y)
            for (int x = 604; x <= 638; ++x) ink.push_back(p.At(x, y) == colour);
        return ink;
    }
    // The same for a value text alone, centred where the panel writes it.
    static std::vector<bool> ValueInk(const std::string& text, int y) {
        korvel_test::StartGraphics();
        Picture blank{640, 350, std::vector<int>(640 * 350, 0)};
        Graph::SetViewPort(603, 0, 639, 48, true);
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
        Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
        Graph::SetColor(Graph::White);
        Graph::OutTextXY(18, static_cast<std::int16_t>(y), text);
        for (int py = 0; py <= 48; ++py)
            for (int px = 603; px <= 639; ++px) blank.pixels[py * 640 + px] = korvel_test::PixelOnPage(0, px, py);
        Graph::CloseGraph();
        return PanelInk(blank, Graph::White, y < 24);
    }
};

TEST_F(AzElPanel, ShowsTheMoonOfTheEphemerisWithTheControllerReadout) {
    const Picture after = RunOverTheMinute(true);
    EXPECT_EQ(Varibl::AzElStep, 0);
    EXPECT_FALSE(Varibl::NewTimeWritten);
    EXPECT_EQ(azel36::PassedTime, 905);

    const auto [alt_deg, az_deg] = Ephemeris("2026/12/21 09:05");
    ExpectShown(alt_deg, az_deg);

    // The panel's values are the Moon's, on the panel's background.
    EXPECT_EQ(PanelInk(after, Graph::White, true), ValueInk(azel36::MyAzm.str(), 13));
    EXPECT_EQ(PanelInk(after, Graph::White, false), ValueInk(azel36::MyElv.str(), 37));
    EXPECT_EQ(after.At(605, 2), Graph::Blue);
    EXPECT_EQ(after.At(618, 1) == Graph::LightCyan || after.At(618, 2) == Graph::LightCyan ||
                  after.At(618, 3) == Graph::LightCyan,
              true)
        << "the az label";
    // The controller readout: its frame and white values on blue.
    EXPECT_EQ(after.At(535, 66), Graph::DarkGray);
    EXPECT_EQ(after.At(537, 68), Graph::Blue);
    int values = 0;
    for (int y = 67; y <= 78; ++y)
        for (int x = 552; x <= 638; ++x) values += after.At(x, y) == Graph::White;
    EXPECT_GT(values, 30);
}

TEST_F(AzElPanel, TheStationsOffsetGivesTheUtMoonOfTheNextDay) {
    astro_test::SetClock(2026, 12, 21, 21, 4, 50);  // local; UT is six hours on
    RunOverTheMinute(true, 6);
    EXPECT_EQ(azel36::PassedTime, 305);
    EXPECT_EQ(azel36::PassedDay, 22);
    const auto [alt_deg, az_deg] = Ephemeris("2026/12/22 03:05");
    ExpectShown(alt_deg, az_deg);
}

TEST_F(AzElPanel, ShowsTheObjectWhenTheObjectIsChosen) {
    const Picture after = RunOverTheMinute(false);
    int letters = 0, values = 0;
    for (int y = 1; y <= 47; ++y)
        for (int x = 604; x <= 638; ++x) {
            letters += after.At(x, y) == Graph::LightCyan;
            values += after.At(x, y) == Graph::White;
        }
    EXPECT_GT(letters, 30) << "obj, az, obj el";
    EXPECT_GT(values, 20);
    EXPECT_NEAR(RA_DEC::GlobalJDTime, 2461395.878472, 2e-4);  // the moment of the snapshot's pass
}

}  // namespace
