#include "toolkit/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ScenePicture.h"
#include "engine/World.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/EventSystem.h"
#include "toolkit/SceneSnapshot.h"
#include "toolkit/ScreenRepainter.h"
#include "toolkit/WindowPicture.h"
#include "toolkit/X11Presenter.h"

namespace toolkit {

struct DesktopWindow::Impl {
    engine::World* world = nullptr;
    SDL_Window* window = nullptr;
    // A 32-bit copy of the window's pixels, for a window of another depth.
    SDL_Surface* shadow = nullptr;
    engine::Texture frame;
    // Draws again only what changed in the frame.
    ScreenRepainter repainter;
    // Scales the frame into the window, box by box.
    WindowPicture picture;
    // On X11: sends the window's pixels without waiting at every frame.
    std::unique_ptr<X11Presenter> presenter;
    // The scene's picture version the frame shows; 0 before the first.
    std::uint64_t shownVersion = 0;
    // The window's pixels do not hold the frame (new, resized): all of them
    // are worked out again.
    bool windowStale = true;
    // The display lost what the window showed (uncovered, restored): the
    // window's pixels are sent again.
    bool needsPresent = true;
    long long framesDrawn = 0;
    int frameStartTicker = 0;
    int renderTicker = 0;
    bool pointerDown = false;
    engine::Vector2 lastPointer;
    std::vector<PixelBox> sent;
    std::vector<SDL_Rect> sentRects;

    ~Impl() {
        if (world != nullptr && engine::World::Current() == world) {
            world->RemoveTicker(frameStartTicker);
            world->RemoveTicker(renderTicker);
        }
        SDL_StopTextInput();
        // Its connection draws into the window, so it goes first.
        presenter.reset();
        if (shadow != nullptr)
            SDL_FreeSurface(shadow);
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

// Shift with a move extends the selection.
Key Extended(Key move, Uint16 modifiers) {
    if ((modifiers & KMOD_SHIFT) == 0)
        return move;
    switch (move) {
        case Key::Left:
            return Key::SelectLeft;
        case Key::Right:
            return Key::SelectRight;
        case Key::Home:
            return Key::SelectHome;
        case Key::End:
            return Key::SelectEnd;
        default:
            return move;
    }
}

bool PlainKeyOf(SDL_Keycode code, Key& key) {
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

bool KeyOf(const SDL_Keysym& keysym, Key& key) {
    if (!PlainKeyOf(keysym.sym, key))
        return false;
    key = Extended(key, keysym.mod);
    return true;
}

// The desktop's editing shortcuts: Ctrl (Cmd on a Mac keyboard) with A, C,
// X or V.
bool ShortcutOf(const SDL_Keysym& keysym, Key& key) {
    if ((keysym.mod & (KMOD_CTRL | KMOD_GUI)) == 0 || (keysym.mod & KMOD_ALT) != 0)
        return false;
    switch (keysym.sym) {
        case SDLK_a:
            key = Key::SelectAll;
            return true;
        case SDLK_c:
            key = Key::Copy;
            return true;
        case SDLK_x:
            key = Key::Cut;
            return true;
        case SDLK_v:
            key = Key::Paste;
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
    // On X11 the window's own surface goes to the display through shared
    // memory, rectangle by rectangle; the default there would route it
    // through a GL texture that is uploaded and drawn whole at every update.
    if (impl->window != nullptr && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl->presenter = X11Presenter::ForWindow(impl->window);
    }
    if (impl->window == nullptr ||
        (!impl->presenter && SDL_GetWindowSurface(impl->window) == nullptr)) {
        engine::Debug::LogWarning(std::string("Window: cannot open a window, running headless: ") +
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
    SDL_GetWindowSizeInPixels(impl_->window, &w, nullptr);
    return w;
}

int DesktopWindow::windowHeight() const {
    int h = 0;
    SDL_GetWindowSizeInPixels(impl_->window, nullptr, &h);
    return h;
}

long long DesktopWindow::framesDrawn() const {
    return impl_->framesDrawn;
}

bool DesktopWindow::sendsWithoutWaiting() const {
    return impl_->presenter != nullptr;
}

int DesktopWindow::framesInFlight() const {
    return impl_->presenter ? impl_->presenter->putsInFlight() : 0;
}

engine::Vector2 DesktopWindow::ToScreen(int windowX, int windowY) const {
    // Events count in window points, which a high-density display packs
    // into more pixels; the screen is letterboxed into the pixels.
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(impl_->window, &pointsW, &pointsH);
    SDL_GetWindowSizeInPixels(impl_->window, &pixelsW, &pixelsH);
    const engine::Vector2 pixel{
        pointsW > 0 ? static_cast<float>(windowX) * static_cast<float>(pixelsW) / static_cast<float>(pointsW)
                    : static_cast<float>(windowX),
        pointsH > 0 ? static_cast<float>(windowY) * static_cast<float>(pixelsH) / static_cast<float>(pointsH)
                    : static_cast<float>(windowY)};
    const int screenW = engine::Screen::width(), screenH = engine::Screen::height();
    const engine::Vector2 onFrame = WindowPicture::ToFrame(
        pixel, WindowPicture::Place(screenW, screenH, pixelsW, pixelsH), screenW, screenH);
    return {onFrame.x, static_cast<float>(screenH) - onFrame.y};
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
                else if (ShortcutOf(event.key.keysym, key) || KeyOf(event.key.keysym, key))
                    EventSystem::PressKey(key);
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    impl_->needsPresent = true;
                // SDL makes the window's surface anew at its new size.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    impl_->windowStale = true;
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
    const bool pictureChanged = resized || engine::ScenePicture::version() != impl_->shownVersion;
    if (!pictureChanged && !impl_->windowStale && !impl_->needsPresent)
        return;
    static const std::vector<PixelBox> kNothingDrawn;
    if (pictureChanged)
        impl_->repainter.Repaint(impl_->frame);
    // Only the pixels that came out other than they were are scaled into
    // the window and sent: a box drawn again is mostly as it was.
    const std::vector<PixelBox>& changed =
        pictureChanged ? impl_->repainter.changedPixels() : kNothingDrawn;
    if (pictureChanged) {
        // Read after drawing: the layout run for it and the drawing into the
        // frame and the cameras' textures count as changes, and are in the frame.
        impl_->shownVersion = engine::ScenePicture::version();
        ++impl_->framesDrawn;
    }
    ShowFrame(changed);
}

void DesktopWindow::ListBoxesToSend(const std::vector<PixelBox>& changed) {
    // Only the window pixels that read a changed part of the frame are
    // worked out again, and only they go to the display.
    impl_->sent.clear();
    if (impl_->windowStale) {
        impl_->sent.push_back(impl_->picture.whole());
        return;
    }
    for (const PixelBox& box : changed) {
        const PixelBox reached = impl_->picture.WindowBoxOf(box);
        if (!reached.IsEmpty())
            impl_->sent.push_back(reached);
    }
}

bool DesktopWindow::ShowFrameWithoutWaiting(const std::vector<PixelBox>& changed) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(impl_->window, &width, &height);
    bool fresh = false;
    WindowPicture::Pixels* pixels = impl_->presenter->Pixels(width, height, fresh);
    if (pixels == nullptr)
        return false;
    if (fresh)
        impl_->windowStale = true;
    if (!impl_->picture.FitsSizes(impl_->frame.width(), impl_->frame.height(), width, height)) {
        impl_->picture.Fit(impl_->frame.width(), impl_->frame.height(), width, height);
        impl_->windowStale = true;
    }
    ListBoxesToSend(changed);
    for (const PixelBox& box : impl_->sent)
        impl_->picture.Draw(impl_->frame, box, *pixels);
    // Uncovered: the display gets the window's pixels whole again.
    if (impl_->needsPresent && !impl_->windowStale)
        impl_->sent.assign(1, impl_->picture.whole());
    if (!impl_->presenter->Send(impl_->sent))
        return false;
    impl_->windowStale = false;
    impl_->needsPresent = false;
    return true;
}

void DesktopWindow::ShowFrame(const std::vector<PixelBox>& changed) {
    if (impl_->presenter) {
        if (ShowFrameWithoutWaiting(changed))
            return;
        engine::Debug::LogWarning("Window: the display's shared memory failed, drawing through SDL");
        impl_->presenter.reset();
        impl_->windowStale = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (surface == nullptr) {
        engine::Debug::LogError(std::string("Window: no surface to show the frame on: ") +
                                SDL_GetError());
        return;
    }
    SDL_Surface* drawn = WritableSurface(surface);
    if (drawn == nullptr)
        return;
    if (!impl_->picture.FitsSizes(impl_->frame.width(), impl_->frame.height(), surface->w,
                                  surface->h)) {
        impl_->picture.Fit(impl_->frame.width(), impl_->frame.height(), surface->w, surface->h);
        impl_->windowStale = true;
    }
    ListBoxesToSend(changed);
    impl_->sentRects.clear();
    for (const PixelBox& box : impl_->sent)
        impl_->sentRects.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0)
        return;
    WindowPicture::Pixels pixels{static_cast<std::uint8_t*>(drawn->pixels), drawn->pitch,
                                 drawn->w,
                                 drawn->h,
                                 drawn->format->Rmask,
                                 drawn->format->Gmask,
                                 drawn->format->Bmask,
                                 drawn->format->Amask};
    for (const PixelBox& box : impl_->sent)
        impl_->picture.Draw(impl_->frame, box, pixels);
    if (SDL_MUSTLOCK(drawn))
        SDL_UnlockSurface(drawn);
    if (drawn != surface)
        for (SDL_Rect rect : impl_->sentRects)
            SDL_BlitSurface(drawn, &rect, surface, &rect);

    int sentResult = 0;
    if (impl_->windowStale || impl_->needsPresent)
        sentResult = SDL_UpdateWindowSurface(impl_->window);
    else if (!impl_->sent.empty())
        sentResult = SDL_UpdateWindowSurfaceRects(impl_->window, impl_->sentRects.data(),
                                                  static_cast<int>(impl_->sentRects.size()));
    if (sentResult != 0) {
        // Resized meanwhile: the next frame draws the window whole.
        impl_->windowStale = true;
        return;
    }
    impl_->windowStale = false;
    impl_->needsPresent = false;
}

SDL_Surface* DesktopWindow::WritableSurface(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel == 4)
        return surface;
    // Another depth: the picture is worked out in a 32-bit copy and SDL
    // converts the changed rectangles into the window.
    SDL_Surface*& shadow = impl_->shadow;
    if (shadow != nullptr && (shadow->w != surface->w || shadow->h != surface->h)) {
        SDL_FreeSurface(shadow);
        shadow = nullptr;
    }
    if (shadow == nullptr) {
        shadow =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        impl_->windowStale = true;
    }
    if (shadow == nullptr)
        engine::Debug::LogError(std::string("Window: cannot make the frame's copy: ") +
                                SDL_GetError());
    return shadow;
}

namespace {

// Window pixels of any 32-bit format as an opaque picture: the window is
// opaque, whatever the format says of alpha.
engine::TexturePtr OpaqueCopy(int width, int height, Uint32 format, const void* pixels,
                              int pitch) {
    auto shown = std::make_shared<engine::Texture>(width, height);
    if (SDL_ConvertPixels(width, height, format, pixels, pitch, SDL_PIXELFORMAT_RGBA32,
                          shown->data(), static_cast<int>(shown->pitch())) != 0) {
        engine::Debug::LogError(std::string("Window: cannot read the window back: ") +
                                SDL_GetError());
        return nullptr;
    }
    for (std::size_t i = 3; i < shown->pitch() * static_cast<std::size_t>(shown->height()); i += 4)
        shown->data()[i] = 255;
    return shown;
}

}  // namespace

engine::TexturePtr DesktopWindow::ReadShownFrame() {
    // The window's pixels as last sent to the display.
    if (impl_->presenter) {
        const WindowPicture::Pixels* pixels = impl_->presenter->Shown();
        if (pixels == nullptr)
            return nullptr;
        return OpaqueCopy(pixels->width, pixels->height,
                          SDL_MasksToPixelFormatEnum(32, pixels->redMask, pixels->greenMask,
                                                     pixels->blueMask, pixels->alphaMask),
                          pixels->data, pixels->pitch);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (surface == nullptr) {
        engine::Debug::LogError(std::string("Window: cannot read the window back: ") +
                                SDL_GetError());
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return nullptr;
    engine::TexturePtr shown = OpaqueCopy(surface->w, surface->h, surface->format->format,
                                          surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return shown;
}

bool DesktopWindow::SaveShownFrame(const std::string& path) {
    engine::TexturePtr shown = ReadShownFrame();
    return shown && SceneSnapshot::WritePng(*shown, path);
}

}  // namespace toolkit
