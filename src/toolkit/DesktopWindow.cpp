#include "toolkit/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ScenePicture.h"
#include "engine/World.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/EventSystem.h"
#include "toolkit/SceneSnapshot.h"
#include "toolkit/ScreenRepainter.h"

namespace toolkit {

struct DesktopWindow::Impl {
    engine::World* world = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frameTexture = nullptr;
    engine::Texture frame;
    // Draws again only what changed in the frame.
    ScreenRepainter repainter;
    // The scene's picture version the frame shows; 0 before the first.
    std::uint64_t shownVersion = 0;
    // The window lost what it showed (uncovered, resized) and needs it again.
    bool needsPresent = true;
    long long framesDrawn = 0;
    int frameStartTicker = 0;
    int renderTicker = 0;
    bool pointerDown = false;
    engine::Vector2 lastPointer;

    ~Impl() {
        if (world != nullptr && engine::World::Current() == world) {
            world->RemoveTicker(frameStartTicker);
            world->RemoveTicker(renderTicker);
        }
        SDL_StopTextInput();
        if (frameTexture != nullptr)
            SDL_DestroyTexture(frameTexture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The largest window of the screen's shape that fits the display.
SDL_Point FittedSize(int screenWidth, int screenHeight, float maxShare) {
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {screenWidth, screenHeight};
    const float scale = std::min({1.0f, usable.w * maxShare / static_cast<float>(screenWidth),
                                  usable.h * maxShare / static_cast<float>(screenHeight)});
    return {std::max(1, static_cast<int>(screenWidth * scale)),
            std::max(1, static_cast<int>(screenHeight * scale))};
}

bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_DELETE:
            key = Key::Delete;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_HOME:
            key = Key::Home;
            return true;
        case SDLK_END:
            key = Key::End;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool DesktopWindow::DisplayAvailable() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver != nullptr &&
        (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

std::unique_ptr<DesktopWindow> DesktopWindow::OpenIfDisplay(engine::World& world,
                                                            Settings settings) {
    if (settings.requireDisplay && !DisplayAvailable())
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Debug::LogWarning(std::string("Window: no display, running headless: ") +
                                  SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->world = &world;
    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    const SDL_Point size = FittedSize(screenWidth, screenHeight, settings.maxDisplayShare);
    impl->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window != nullptr)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    if (impl->renderer == nullptr) {
        engine::Debug::LogWarning(std::string("Window: cannot open a window, running headless: ") +
                                  SDL_GetError());
        return nullptr;
    }
    // The renderer scales the screen into the window and maps the mouse back
    // into screen pixels, letterboxing when the shapes differ.
    SDL_RenderSetLogicalSize(impl->renderer, screenWidth, screenHeight);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->frameTexture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    if (impl->frameTexture == nullptr) {
        engine::Debug::LogWarning(std::string("Window: cannot make the frame texture: ") +
                                  SDL_GetError());
        return nullptr;
    }
    SDL_StartTextInput();
    CanvasRenderer::Install();

    std::unique_ptr<DesktopWindow> window(new DesktopWindow(std::move(impl)));
    DesktopWindow* self = window.get();
    self->impl_->frameStartTicker =
        world.AddTicker(engine::World::Phase::FrameStart, [self] { self->PumpEvents(); });
    self->impl_->renderTicker =
        world.AddTicker(engine::World::Phase::Render, [self] { self->Present(); });
    engine::Debug::Log("Window: " + std::to_string(size.x) + "x" + std::to_string(size.y) + " on " +
                       self->videoDriver() + ", showing the " + std::to_string(screenWidth) + "x" +
                       std::to_string(screenHeight) + " screen");
    return window;
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopWindow::~DesktopWindow() = default;

unsigned DesktopWindow::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

std::string DesktopWindow::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

int DesktopWindow::windowWidth() const {
    int w = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, nullptr);
    return w;
}

int DesktopWindow::windowHeight() const {
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, nullptr, &h);
    return h;
}

long long DesktopWindow::framesDrawn() const {
    return impl_->framesDrawn;
}

engine::Vector2 DesktopWindow::ToScreen(int windowX, int windowY) const {
    // Events arrive already in the renderer's logical size, rows from the top.
    return {static_cast<float>(windowX), static_cast<float>(engine::Screen::height() - windowY)};
}

void DesktopWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                engine::Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT)
                    break;
                impl_->pointerDown = true;
                impl_->lastPointer = ToScreen(event.button.x, event.button.y);
                EventSystem::PointerDown(impl_->lastPointer);
                break;
            case SDL_MOUSEMOTION:
                impl_->lastPointer = ToScreen(event.motion.x, event.motion.y);
                // A finger only moves while it touches.
                if (impl_->pointerDown)
                    EventSystem::PointerMove(impl_->lastPointer);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !impl_->pointerDown)
                    break;
                impl_->pointerDown = false;
                impl_->lastPointer = ToScreen(event.button.x, event.button.y);
                EventSystem::PointerUp(impl_->lastPointer);
                break;
            case SDL_MOUSEWHEEL:
                EventSystem::Scroll(impl_->lastPointer, {static_cast<float>(event.wheel.x),
                                                         static_cast<float>(event.wheel.y)});
                break;
            case SDL_TEXTINPUT:
                EventSystem::TypeText(event.text.text);
                break;
            case SDL_KEYDOWN: {
                Key key;
                // Escape is the phone's back key.
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    EventSystem::PressBack();
                else if (KeyOf(event.key.keysym.sym, key))
                    EventSystem::PressKey(key);
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    impl_->needsPresent = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    impl_->world->SetApplicationFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    impl_->world->SetApplicationFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    impl_->world->SetApplicationPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    impl_->world->SetApplicationPaused(false);
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::Present() {
    const bool resized = impl_->frame.width() != engine::Screen::width() ||
                         impl_->frame.height() != engine::Screen::height();
    if (resized)
        impl_->repainter.Invalidate();
    // A scene that looks as it did at the last frame is not drawn again, and
    // the window, which still shows that frame, is left alone.
    if (!resized && engine::ScenePicture::version() == impl_->shownVersion) {
        if (impl_->needsPresent)
            ShowFrame();
        return;
    }
    const std::vector<PixelBox>& changed = impl_->repainter.Repaint(impl_->frame);
    // Read after drawing: the layout run for it and the drawing into the
    // frame and the cameras' textures count as changes, and are in the frame.
    impl_->shownVersion = engine::ScenePicture::version();
    ++impl_->framesDrawn;
    // Only the boxes drawn again go up to the window's texture; the texture
    // is still copied whole to the window, whose back buffer an accelerated
    // renderer does not keep from one present to the next.
    const std::size_t pitch = impl_->frame.pitch();
    for (const PixelBox& box : changed) {
        const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        SDL_UpdateTexture(impl_->frameTexture, &rect,
                          impl_->frame.data() + static_cast<std::size_t>(box.y0) * pitch +
                              static_cast<std::size_t>(box.x0) * 4,
                          static_cast<int>(pitch));
    }
    if (!changed.empty() || impl_->needsPresent)
        ShowFrame();
}

void DesktopWindow::ShowFrame() {
    impl_->needsPresent = false;
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->frameTexture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

engine::TexturePtr DesktopWindow::ReadShownFrame() {
    // Drawn again exactly as presented and read back before the next present.
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->frameTexture, nullptr, nullptr);
    const int w = windowWidth();
    const int h = windowHeight();
    auto shown = std::make_shared<engine::Texture>(w, h);
    // Reading back the whole output needs the logical scaling off for a moment.
    SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
    SDL_RenderSetScale(impl_->renderer, 1, 1);
    const int read = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          shown->data(), static_cast<int>(shown->pitch()));
    SDL_RenderSetLogicalSize(impl_->renderer, engine::Screen::width(), engine::Screen::height());
    if (read != 0) {
        engine::Debug::LogError(std::string("Window: cannot read the window back: ") +
                                SDL_GetError());
        return nullptr;
    }
    // The window is opaque, whatever the read-back format says of alpha.
    for (std::size_t i = 3; i < shown->pitch() * static_cast<std::size_t>(h); i += 4)
        shown->data()[i] = 255;
    return shown;
}

bool DesktopWindow::SaveShownFrame(const std::string& path) {
    engine::TexturePtr shown = ReadShownFrame();
    return shown && SceneSnapshot::WritePng(*shown, path);
}

}  // namespace toolkit
