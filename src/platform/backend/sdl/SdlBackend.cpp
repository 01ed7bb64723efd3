// The SDL backend: a window showing the visual page, scaled and letterboxed,
// with the driver's pointer drawn over it; keys and pointer from its events.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/Machine.h"
#include "platform/MouseDrv.h"
#include "platform/machine/MouseHost.h"
#include "platform/Session.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/backend/sdl/SdlTone.h"
#include "platform/graph/Screen.h"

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
    explicit Sdl(int scale) {
        window_.reset(SDL_CreateWindow("KORVEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       default_width * scale, default_height * scale, SDL_WINDOW_RESIZABLE));
        if (!window_) Fail("cannot open the window: ");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!renderer_) Fail("cannot draw in the window: ");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_StartTextInput();
        // Over the window the driver's pointer stands for the host's.
        SDL_ShowCursor(MouseDrv::Present() ? SDL_DISABLE : SDL_ENABLE);
        Resize(default_width, default_height);
        Clear();
    }

    void Pump() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        FollowProgramPointer();
    }

    void Present() override {
        Shown now;
        now.graphics = Screen::GraphicsMode();
        if (now.graphics) {
            now.width = Screen::Width();
            now.height = Screen::Height();
            now.generation = Screen::Generation();
            now.pointer = MouseHost::Current();
        }
        if (now == shown_ && !exposed_) return;
        shown_ = now;
        exposed_ = false;
        if (!now.graphics) {
            // The text screen lives on the terminal; the window stays black.
            Clear();
            return;
        }
        const std::uint8_t* pixels = Screen::VisualPixels();
        if (!pixels) return;
        if (now.width != width_ || now.height != height_) Resize(now.width, now.height);
        frame_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_);
        MouseHost::DrawPointer(now.pointer, frame_.data(), width_, height_);
        const auto& palette = Screen::Palette();
        void* texels = nullptr;
        int pitch_bytes = 0;
        if (SDL_LockTexture(texture_.get(), nullptr, &texels, &pitch_bytes) != 0) return;
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch_bytes);
            for (int x = 0; x < width_; ++x) row[x] = 0xFF000000u | palette[frame_[y * width_ + x] & 15];
        }
        SDL_UnlockTexture(texture_.get());
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
    }

    void Tone(std::uint16_t hz) override { tone_.Set(hz); }

private:
    [[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + SDL_GetError()); }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        // The logical size letterboxes the picture and maps pointer events
        // to screen pixels.
        SDL_RenderSetLogicalSize(renderer_.get(), width, height);
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height));
        if (!texture_) Fail("cannot draw in the window: ");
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
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                exposed_ = true;
            break;
        case SDL_KEYDOWN: SdlKeys::KeyDown(e.key); break;
        case SDL_TEXTINPUT: SdlKeys::TextInput(e.text); break;
        case SDL_MOUSEMOTION: MouseHost::MoveTo(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseHost::MoveTo(e.button.x, e.button.y);
            MouseHost::SetButton(ButtonBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default: break;
        }
    }

    // When the program places the pointer, the host pointer goes there too,
    // so the next motion does not jump back.
    void FollowProgramPointer() {
        MouseHost::View view = MouseHost::Current();
        if (view.placed == placed_) return;
        placed_ = view.placed;
        if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MOUSE_FOCUS)) return;
        int window_x = 0, window_y = 0;
        SDL_RenderLogicalToWindow(renderer_.get(), static_cast<float>(view.x) + 0.5f,
                                  static_cast<float>(view.y) + 0.5f, &window_x, &window_y);
        SDL_WarpMouseInWindow(window_.get(), window_x, window_y);
    }

    // Declared first: destroyed last, after the window.
    VideoSubsystem video_;
    SdlTone tone_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int width_ = 0, height_ = 0;
    Shown shown_;
    bool exposed_ = true;
    std::vector<std::uint8_t> frame_;
    std::uint32_t placed_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdl(int scale) { return std::make_unique<Sdl>(scale); }

}  // namespace Backend
