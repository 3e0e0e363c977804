#pragma once

#include <memory>
#include <vector>

#include "toolkit/PixelMapping.h"
#include "toolkit/WindowPicture.h"

struct SDL_Window;

namespace toolkit {

// Shows a window's pixels on an X11 display through shared memory without
// waiting for the display at every frame: the rectangles are put and the
// request is sent, and the display says when it has read them. The pixels
// are written again only once it has, which by the next frame it usually
// has, so a frame spends no round trip to the display.
//
// It talks to the display over a connection of its own, so the events it
// waits for never mix with the window's input, and holds its own pixels:
// they stay what the display was last sent, for expose and read-back.
class X11Presenter {
public:
    // For a window on an X11 display with shared memory, else none (another
    // video driver, a remote display, an older server).
    static std::unique_ptr<X11Presenter> ForWindow(SDL_Window* window);

    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The window's pixels at that size, once the display has read what was
    // last put; made anew (black) when the size changed, and then `fresh`.
    // Null when they cannot be made.
    WindowPicture::Pixels* Pixels(int width, int height, bool& fresh);
    // Puts the boxes of the pixels into the window and sends the request.
    // False when the display cannot be reached.
    bool Send(const std::vector<PixelBox>& boxes);

    // The pixels last sent, once the display has read them; null if none.
    const WindowPicture::Pixels* Shown();

    // How many puts the display has not yet said it read (0 or 1).
    int putsInFlight() const;

private:
    struct Impl;
    explicit X11Presenter(std::unique_ptr<Impl> impl);
    // Waits, a bounded time, until the display has read the last put.
    void AwaitPut();

    std::unique_ptr<Impl> impl_;
};

}  // namespace toolkit
