// SPDX-License-Identifier: GPL-3.0-or-later
// Engine tests: a transformed frame written bin by bin, and the graphics
// pages in memory for reading back one waterfall row.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/FFTUn.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace engine_test {

// Bin z of the transformed frame: real part at z, imaginary part at N - z.
inline void SetBin(int z, double re, double im = 0.0) {
    Varibl::X[z] = re;
    Varibl::X[Varibl::Asize - z] = im;
}

// A frame the run loop has transformed (not flat), all bins zero.
inline void TransformedFrame() {
    Varibl::X.fill(0.0);
    Varibl::MinInPeak = -100;
    Varibl::MaxInPeak = 100;
}

// The pixel column of bin z (the mapping itself is tested by its end bins).
inline std::int16_t Column(int z) {
    return static_cast<std::int16_t>(Rtl::Round((z - Varibl::MinZ) * static_cast<long double>(Varibl::XStep)));
}

// Narrow band, a transformed frame of zeros, and row LineCnt of the data
// window filled with a colour the line under test may overwrite.
class LineTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kUnset = 12;  // light red: auto colour never draws it

    void SetUp() override {
        korvel_test::ResetProgramState();
        korvel_test::StartGraphics();
        Graph::SetViewPort(0, 80, 639, 339, true);  // the data window
        Varibl::LineCnt = 40;
        Varibl::IntegLimit = 1;
        FFTUn::InputSampleTotal();
        TransformedFrame();
        FillRow(kUnset);
    }
    void TearDown() override {
        Graph::CloseGraph();
        korvel_test::ResetProgramState();
    }

    static void FillRow(std::uint16_t colour) {
        for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, Varibl::LineCnt, colour);
    }
    static std::uint16_t Pixel(int column) {
        return Graph::GetPixel(static_cast<std::int16_t>(column), Varibl::LineCnt);
    }
    static int ColumnsNot(std::uint16_t colour) {
        int count = 0;
        for (int x = 0; x < 640; ++x) count += Pixel(x) != colour;
        return count;
    }
};

}  // namespace engine_test
