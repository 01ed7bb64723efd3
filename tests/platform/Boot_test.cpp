// SPDX-License-Identifier: GPL-3.0-or-later
// A boot gives a fresh machine whatever the run before it left: the run
// time, the text screen's flag and the graphics device start as at power-on.
#include <gtest/gtest.h>

#include "MachineFixture.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"

namespace {

class Boot : public MachineTest {};

void NoExit() {}

TEST_F(Boot, NothingOfThePreviousRunSurvives) {
    Rtl::ExitProc = NoExit;
    Rtl::ExitCode = 3;
    Rtl::ErrorAddr = true;
    Rtl::IOCheck = false;
    Rtl::TextFile missing;
    Rtl::Assign(missing, "MISSING.TXT");
    Rtl::Reset(missing);  // an error kept for IOResult
    Rtl::SetHeapLimit(1000);
    Crt::CheckBreak = false;
    Graph::RegisterBGIfont(Graph::SmallFontData());
    std::int16_t driver = Graph::Detect, mode = 0;
    Graph::InitGraph(driver, mode, "");
    ASSERT_NE(Screen::VisualPixels(), nullptr);

    Machine::Shutdown();
    Machine::Boot(config);

    EXPECT_EQ(Rtl::ExitProc, nullptr);
    EXPECT_EQ(Rtl::ExitCode, 0);
    EXPECT_FALSE(Rtl::ErrorAddr);
    EXPECT_TRUE(Rtl::IOCheck);
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_GT(Rtl::MaxAvail(), 1000);
    EXPECT_TRUE(Crt::CheckBreak);
    EXPECT_EQ(Screen::VisualPixels(), nullptr) << "no pages before InitGraph";
    Graph::SetGraphMode(Graph::EGAHi);
    EXPECT_EQ(Graph::GraphResult(), Graph::grNoInitGraph);
    Graph::InitGraph(driver, mode, "");
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    EXPECT_EQ(Graph::GraphResult(), Graph::grFontNotFound) << "the font registered before is gone";
    Graph::CloseGraph();
}

}  // namespace
