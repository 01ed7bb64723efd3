// SPDX-License-Identifier: GPL-3.0-or-later
// The window on SDL's dummy video driver: after presents that upload only
// what changed it still shows exactly the visual page with the driver's
// pointer, and a host event ends its wait at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "MachineFixture.h"
#include "platform/Graph.h"
#include "platform/MouseDrv.h"
#include "platform/backend/Backend.h"
#include "platform/graph/Screen.h"
#include "platform/machine/MouseHost.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/SoundCard.h"

namespace {

// The SDL window on SDL's dummy video driver, which saves every frame it
// is given as a BMP file in the current directory.
class Window : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        window_ = Backend::MakeSdl(1, false);  // square pixels: the frame is the page
    }
    void TearDown() override {
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        MachineTest::TearDown();
    }

    // The last frame the window was given, as 0xRRGGBB.
    std::vector<std::uint32_t> LastFrame(int& width, int& height) {
        std::filesystem::path last;
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            if (entry.path().extension() == ".bmp" && entry.path() > last) last = entry.path();
        std::vector<std::uint32_t> pixels;
        SDL_Surface* saved = last.empty() ? nullptr : SDL_LoadBMP(last.c_str());
        if (!saved) return pixels;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(saved);
        width = argb->w;
        height = argb->h;
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
        }
        SDL_FreeSurface(argb);
        return pixels;
    }

    // What the window should show: the visual page with the pointer over it.
    static std::vector<std::uint32_t> Expected() {
        std::vector<std::uint8_t> frame(Screen::VisualPixels(),
                                        Screen::VisualPixels() + Screen::Width() * Screen::Height());
        MouseHost::DrawPointer(MouseHost::Current(), frame.data(), Screen::Width(), Screen::Height());
        std::vector<std::uint32_t> rgb;
        for (std::uint8_t colour : frame) rgb.push_back(Screen::Palette()[colour & 15]);
        return rgb;
    }

    void ExpectShown(const char* when) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> shown = LastFrame(width, height);
        ASSERT_EQ(width, Screen::Width()) << when;
        ASSERT_EQ(height, Screen::Height()) << when;
        EXPECT_TRUE(shown == Expected()) << when;
    }

    std::unique_ptr<Backend::Backend> window_;
};

TEST_F(Window, ShowsThePageAndPointerAfterPartialUploads) {
    std::int16_t driver = Graph::Detect, mode = 0;
    Graph::InitGraph(driver, mode, "");
    Graph::SetFillStyle(Graph::SolidFill, Graph::Yellow);
    Graph::Bar(50, 50, 300, 200);
    window_->Present();
    ExpectShown("first present");

    std::int16_t buttons = 0;
    MouseDrv::Reset(buttons);
    MouseDrv::Show();
    MouseHost::MoveTo(100, 100);
    Graph::SetColor(Graph::LightRed);
    Graph::Line(0, 300, 639, 300);
    EXPECT_TRUE(window_->PictureChanged());
    window_->Present();
    EXPECT_FALSE(window_->PictureChanged());
    ExpectShown("pointer shown, a line drawn");

    MouseHost::MoveTo(140, 180);
    window_->Present();
    ExpectShown("pointer moved");

    Graph::SetActivePage(1);
    Graph::Bar(0, 0, 639, 10);
    Graph::SetVisualPage(1);
    window_->Present();
    ExpectShown("flipped");
}

TEST_F(Window, AHostEventEndsTheWaitAtOnce) {
    window_->Pump();  // the window's own events from its opening
    using std::chrono::steady_clock;
    auto start = steady_clock::now();
    window_->Wait(30'000);
    // SDL counts whole milliseconds and may wake a little early.
    EXPECT_GE(steady_clock::now() - start, std::chrono::milliseconds(25)) << "no event: the whole wait";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 123;
    motion.motion.y = 45;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    start = steady_clock::now();
    window_->Wait(5'000'000);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(MouseHost::Current().x, 123);
    EXPECT_EQ(MouseHost::Current().y, 45);
}

// A card's source that is lost while the test says so.
class LosableSource final : public SoundCard::AudioSource {
public:
    explicit LosableSource(const bool& lost) : lost_(lost) {}
    void SetPeriod(std::uint32_t, std::int64_t) override {}
    std::uint64_t Ready(std::int64_t) override { return 0; }
    void Read(std::span<std::uint8_t>) override {}
    void Skip(std::uint64_t) override {}
    bool Lost() const override { return lost_; }

private:
    const bool& lost_;
};

TEST_F(Window, TheTitleSaysWhileTheCaptureDeviceIsLost) {
    bool lost = false;
    SoundCard::ConfigureWith(std::make_unique<LosableSource>(lost));
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    for (bool now : {false, true, true, false}) {
        lost = now;
        window_->Pump();
        EXPECT_STREQ(SDL_GetWindowTitle(window), now ? "KORVEL - capture device lost" : "KORVEL");
    }
    SoundCard::Shutdown();
}

// At scale 2 the window is 1280 x 960 at 4:3 (each screen row about 2.74
// window rows tall) and 1280 x 700 with square pixels. In both the pointer
// at any point of the window stands on the pixel the window shows there.
TEST_F(Window, ThePointerStandsOnThePixelShownUnderItInEitherShape) {
    struct Shape {
        bool crt;
        int width, height;
    };
    for (const Shape shape : {Shape{true, 1280, 960}, Shape{false, 1280, 700}}) {
        window_.reset();
        window_ = Backend::MakeSdl(2, shape.crt);
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        // Colours that change at every row and every third column, so that a
        // row or column off shows.
        for (int y = 0; y < 350; ++y) {
            Graph::SetColor(static_cast<std::uint16_t>(y % 14 + 1));
            Graph::Line(0, y, 639, y);
        }
        Graph::SetColor(Graph::White);
        for (int x = 0; x < 640; x += 3) Graph::Line(x, 0, x, 349);
        MouseDrv::SetVerticalLimits(0, 349);  // the program's own limits, as at its start
        window_->Present();
        int width = 0, height = 0;
        const std::vector<std::uint32_t> shown = LastFrame(width, height);
        ASSERT_EQ(width, shape.width);
        ASSERT_EQ(height, shape.height);
        const std::vector<std::uint32_t> page = Expected();
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                SDL_Event motion{};
                motion.type = SDL_MOUSEMOTION;
                motion.motion.x = x;
                motion.motion.y = y;
                ASSERT_EQ(SDL_PushEvent(&motion), 1);
                window_->Pump();
                const MouseHost::View at = MouseHost::Current();
                if (shown[static_cast<std::size_t>(y) * width + x] !=
                    page[static_cast<std::size_t>(at.y) * 640 + at.x]) {
                    if (wrong < 5) ADD_FAILURE() << "point " << x << "," << y << " pointer at " << at.x << "," << at.y;
                    ++wrong;
                }
            }
        EXPECT_EQ(wrong, 0) << (shape.crt ? "crt" : "square");
    }
}

}  // namespace
