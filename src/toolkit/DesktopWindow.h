#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/PixelMapping.h"

struct SDL_Surface;

namespace engine {
class World;
}

namespace toolkit {

// The client's window on a desktop: a phone-shaped window showing the
// screen (scaled to fit the display, letterboxed when resized), sending the
// display only the pixels that changed, with the mouse standing in for the finger and the keyboard
// for the on-screen one. Without a display there is no window and the
// client runs headless.
class DesktopWindow {
public:
    struct Settings {
        std::string title = "Quiz";
        // Share of the display's usable height the window may take at most.
        float maxDisplayShare = 0.9f;
        // Off, a window opens on any video driver SDL has, the dummy one
        // included (tests drive a window that way).
        bool requireDisplay = true;
    };

    // A window on the display, or none when there is no display (no X11 or
    // Wayland display named, the dummy video driver, or SDL cannot open one).
    static std::unique_ptr<DesktopWindow> OpenIfDisplay(engine::World& world, Settings settings);
    static std::unique_ptr<DesktopWindow> OpenIfDisplay(engine::World& world) {
        return OpenIfDisplay(world, Settings());
    }
    // Whether a display seems to be there, judged from the environment.
    static bool DisplayAvailable();

    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The SDL window's id, for events addressed to it.
    unsigned windowId() const;
    // The SDL video driver in use ("x11", "wayland").
    std::string videoDriver() const;
    int windowWidth() const;
    int windowHeight() const;

    // What the window showed at its last present, read back from the
    // window's pixels at the window's size.
    engine::TexturePtr ReadShownFrame();
    bool SaveShownFrame(const std::string& path);

    // How many frames the window has drawn: a frame whose scene looks as the
    // last one did is not drawn again.
    long long framesDrawn() const;

    // Whether the window's pixels go to the display without the frame
    // waiting for it (X11 shared memory), and how many frames it has not yet
    // said it read (a frame never waits for its own).
    bool sendsWithoutWaiting() const;
    int framesInFlight() const;

    // A window point (pixels from the top-left) in screen pixels (y up).
    engine::Vector2 ToScreen(int windowX, int windowY) const;

private:
    struct Impl;
    explicit DesktopWindow(std::unique_ptr<Impl> impl);
    void PumpEvents();
    // Draws the scene when its picture changed, then shows the frame.
    void Present();
    // Brings the window's pixels that read the changed boxes of the frame
    // up to date (all of them after a resize) and sends them to the display.
    void ShowFrame(const std::vector<PixelBox>& changed);
    // The same through the window's own connection to the X11 display;
    // false when that failed, and the window then goes through SDL.
    bool ShowFrameWithoutWaiting(const std::vector<PixelBox>& changed);
    // The window boxes to work out again for the changed frame boxes.
    void ListBoxesToSend(const std::vector<PixelBox>& changed);
    // The 32-bit pixels the frame is scaled into: the window's own, or a
    // copy converted into them.
    SDL_Surface* WritableSurface(SDL_Surface* surface);

    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
