// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend: a window showing the visual page, scaled and letterboxed
// in the monitor's shape, with the driver's pointer drawn over it; keys and
// pointer from its events.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/MouseDrv.h"
#include "platform/Session.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/backend/sdl/SdlTone.h"
#include "platform/backend/sdl/ShownFrame.h"
#include "platform/backend/sdl/WindowIcon.h"
#include "platform/backend/sdl/WindowShape.h"
#include "platform/graph/Screen.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MouseHost.h"
#include "platform/sound/SoundCard.h"

namespace Backend {
namespace {

constexpr int default_width = 640, default_height = 350;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// A GPU shows up as a render node. Without one SDL's OpenGL renderer runs
// on the processor: milliseconds a present and some 90 MB of memory; its
// software renderer on a plain window surface costs a fraction of both. A
// GPU keeps SDL's default, and SDL_RENDER_DRIVER in the environment wins
// over both.
void ChooseRenderer() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Else SDL would put the window surface itself on OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// SDL's video, up for as long as the window lives. With no display SDL
// falls back to drivers that show nothing; a window nobody sees is an
// error unless the user chose such a driver (SDL_VIDEODRIVER).
struct VideoSubsystem {
    VideoSubsystem() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if ((chosen == nullptr || *chosen == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display for the window (" + DisplaysTried() + ")");
        }
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

private:
    static bool ShowsNothing(const char* driver) {
        const std::string name = driver != nullptr ? driver : "";
        return name == "offscreen" || name == "dummy" || name.rfind("evdev", 0) == 0;
    }
    static std::string DisplaysTried() {
        std::string tried;
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(variable);
            if (value == nullptr || *value == '\0') continue;
            tried += (tried.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
        return tried.empty() ? "DISPLAY and WAYLAND_DISPLAY are not set" : "cannot reach " + tried;
    }
};

// What a presented frame showed, to present only when it changes.
struct Shown {
    bool graphics = false;
    int width = 0, height = 0;
    std::uint64_t generation = 0;
    MouseHost::View pointer;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class Sdl final : public Backend {
public:
    Sdl(int scale, bool crt) : crt_(crt) {
        // The display less its panels; unknown, the fitted size is at its largest.
        SDL_Rect usable{};
        if (scale != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1 << 20, 1 << 20};
        const WindowShape::Size opening =
            WindowShape::Opening({default_width, default_height}, crt_, scale, {usable.w, usable.h});
        window_.reset(SDL_CreateWindow("KORVEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.width,
                                       opening.height, SDL_WINDOW_RESIZABLE));
        if (!window_) Fail("cannot open the window: ");
        SetIcon();
        ChooseRenderer();
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!renderer_) Fail("cannot draw in the window: ");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_StartTextInput();
        // Over the window the driver's pointer stands for the host's.
        SDL_ShowCursor(MouseDrv::Present() ? SDL_DISABLE : SDL_ENABLE);
        ChooseTexels();
        Resize(default_width, default_height);
        Clear();
    }

    void Pump() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        FollowProgramPointer();
        TitleTheInput();
    }

    void Wait(std::int64_t timeout_us) override {
        // SDL waits in whole milliseconds: round up rather than wake early.
        const auto timeout_ms = static_cast<int>(std::min<std::int64_t>((timeout_us + 999) / 1000, 1'000'000));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout_ms)) Handle(e);
        Pump();
    }

    bool PictureChanged() override { return ToShow() != shown_ || exposed_; }

    void Present() override {
        const Shown now = ToShow();
        if (now == shown_ && !exposed_) return;
        const bool exposed = exposed_;
        shown_ = now;
        exposed_ = false;
        if (!now.graphics) {
            // The text screen lives on the terminal; the window stays black
            // until graphics come back whole.
            Clear();
            shown_frame_.Forget();
            return;
        }
        const std::uint8_t* pixels = Screen::VisualPixels();
        if (!pixels) return;
        if (now.width != width_ || now.height != height_ || texture_lost_) Resize(now.width, now.height);
        frame_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_);
        MouseHost::DrawPointer(now.pointer, frame_.data(), width_, height_);
        const std::vector<ShownFrame::Rows> changed = shown_frame_.Take(frame_, width_, height_);
        for (const ShownFrame::Rows& rows : changed) {
            if (!Upload(rows)) {
                shown_frame_.Forget();
                return;
            }
        }
        // Drawn over with the same pixels: the window shows it already.
        if (changed.empty() && !exposed) return;
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        const SDL_Rect placed{drawn_.x, drawn_.y, drawn_.width, drawn_.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &placed);
        SDL_RenderPresent(renderer_.get());
    }

    void Tone(std::uint16_t hz) override { tone_.Set(hz); }

private:
    [[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + SDL_GetError()); }

    // Menus and task bars show the window by this; a window manager that
    // ignores it loses nothing else.
    void SetIcon() {
        auto pixels = WindowIcon::Pixels();
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WindowIcon::kSize, WindowIcon::kSize, 32,
                                                               WindowIcon::kSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window_.get(), icon);
        SDL_FreeSurface(icon);
    }

    static Shown ToShow() {
        Shown now;
        now.graphics = Screen::GraphicsMode();
        if (now.graphics) {
            now.width = Screen::Width();
            now.height = Screen::Height();
            now.generation = Screen::Generation();
            now.pointer = MouseHost::Current();
        }
        return now;
    }

    // The texture takes the window's own 32-bit format where it has one: the
    // software renderer then scales it to the window without converting.
    void ChooseTexels() {
        const Uint32 window_format = SDL_GetWindowPixelFormat(window_.get());
        if (SDL_BITSPERPIXEL(window_format) == 24 && SDL_BYTESPERPIXEL(window_format) == 4 &&
            SDL_PIXELTYPE(window_format) == SDL_PIXELTYPE_PACKED32)
            texel_format_ = window_format;
        std::unique_ptr<SDL_PixelFormat, decltype(&SDL_FreeFormat)> format(SDL_AllocFormat(texel_format_),
                                                                           &SDL_FreeFormat);
        if (!format) Fail("cannot draw in the window: ");
        const auto& palette = Screen::Palette();
        for (std::size_t i = 0; i < palette.size(); ++i)
            texel_palette_[i] = SDL_MapRGBA(format.get(), static_cast<Uint8>(palette[i] >> 16),
                                            static_cast<Uint8>(palette[i] >> 8), static_cast<Uint8>(palette[i]), 255);
    }

    // Converts rows of the frame to the texture's colours, in place.
    bool Upload(const ShownFrame::Rows& rows) {
        const SDL_Rect rect{0, rows.first, width_, rows.count};
        void* texels = nullptr;
        int pitch_bytes = 0;
        if (SDL_LockTexture(texture_.get(), &rect, &texels, &pitch_bytes) != 0) return false;
        for (int y = 0; y < rows.count; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch_bytes);
            const std::uint8_t* colours = frame_.data() + static_cast<std::size_t>(rows.first + y) * width_;
            for (int x = 0; x < width_; ++x) row[x] = texel_palette_[colours[x] & 15];
        }
        SDL_UnlockTexture(texture_.get());
        return true;
    }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        Place();
        texture_.reset(SDL_CreateTexture(renderer_.get(), texel_format_, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_) Fail("cannot draw in the window: ");
        texture_lost_ = false;
        shown_frame_.Forget();
    }

    // Where the picture goes: in the renderer's pixels for drawing, in the
    // window's points for the pointer (the two differ on a high-density display).
    void Place() {
        const WindowShape::Size picture{width_, height_};
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        drawn_ = WindowShape::Placement({w, h}, picture, crt_);
        SDL_GetWindowSize(window_.get(), &w, &h);
        pointed_ = WindowShape::Placement({w, h}, picture, crt_);
    }

    void MovePointer(int window_x, int window_y) {
        int x = 0, y = 0;
        WindowShape::ToPixel(pointed_, {width_, height_}, window_x, window_y, x, y);
        MouseHost::MoveTo(x, y);
    }

    void Clear() {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderPresent(renderer_.get());
    }

    static std::uint16_t ButtonBit(Uint8 button) {
        switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
        }
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            // A second close while the program has not left yet ends it.
            if (Session::LeaveRequested()) {
                std::cerr << "korvel: closed again before the program left; stopping\n";
                std::exit(1);
            }
            Machine::RequestLeave();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Place();  // the bars move, the shape stays
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                exposed_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The texture and what it held are gone.
            texture_lost_ = true;
            exposed_ = true;
            break;
        case SDL_KEYDOWN: SdlKeys::KeyDown(e.key); break;
        case SDL_TEXTINPUT: SdlKeys::TextInput(e.text); break;
        case SDL_MOUSEMOTION: MovePointer(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MovePointer(e.button.x, e.button.y);
            MouseHost::SetButton(ButtonBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default: break;
        }
    }

    // The run screen stays as it was; the title says the capture device is lost.
    void TitleTheInput() {
        const bool lost = SoundCard::InputLost();
        if (lost == titled_lost_) return;
        titled_lost_ = lost;
        SDL_SetWindowTitle(window_.get(), lost ? "KORVEL - capture device lost" : "KORVEL");
    }

    // When the program places the pointer, the host pointer goes there too,
    // so the next motion does not jump back.
    void FollowProgramPointer() {
        MouseHost::View view = MouseHost::Current();
        if (view.placed == placed_) return;
        placed_ = view.placed;
        if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MOUSE_FOCUS)) return;
        int window_x = 0, window_y = 0;
        WindowShape::ToArea(pointed_, {width_, height_}, view.x, view.y, window_x, window_y);
        SDL_WarpMouseInWindow(window_.get(), window_x, window_y);
    }

    // Declared first: destroyed last, after the window.
    VideoSubsystem video_;
    SdlTone tone_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    const bool crt_;
    int width_ = 0, height_ = 0;
    WindowShape::Rect drawn_, pointed_;
    Shown shown_;
    bool exposed_ = true;
    bool texture_lost_ = false;
    Uint32 texel_format_ = SDL_PIXELFORMAT_ARGB8888;
    std::array<Uint32, 16> texel_palette_{};
    std::vector<std::uint8_t> frame_;
    ShownFrame shown_frame_;
    std::uint32_t placed_ = 0;
    bool titled_lost_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdl(int scale, bool crt) { return std::make_unique<Sdl>(scale, crt); }

}  // namespace Backend
