/*
 * Opens the toolkit's window on a virtual X11 server started for the test and compares what the
 * window says it drew with what the server holds. The fixture waits for the server, points SDL at
 * it through the environment, builds a small scene and opens the window. The test then changes the
 * scene, runs one frame, has the window finish and read back that frame, and fetches the same
 * pixels over a second connection. That order matters, because the frame may still be on its way
 * until the window has read it back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "support/ChildProcess.h"
#include "support/RenderCheck.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/DesktopWindow.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/WindowPicture.h"

// Last: Xlib's macros (None, Bool) would clash with names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testsupport::DifferingPixels;
using testsupport::PixelAt;
using testsupport::Rgba;
using toolkit::RectTransform;

// A display server of the test's own (a virtual frame buffer), which names
// the display it took once it is ready.
class VirtualDisplay {
public:
    // The server writes its display number to descriptor 1, its standard output, and
    // WaitUntilReady looks for it in the log file. Letting the server pick a free number keeps it
    // from colliding with a display already in use.
    VirtualDisplay()
        : process_("/usr/bin/Xvfb",
                   {"-displayfd", "1", "-screen", "0", "400x600x24", "-nolisten", "tcp"},
                   testsupport::EnvironmentWith({}), folder_.path() + "/xvfb.log") {}
    ~VirtualDisplay() {
        if (process_.started()) {
            process_.Signal(SIGTERM);
            process_.WaitForExit(10);
        }
    }

    // ":N" once the server says it is ready, or nothing.
    std::optional<std::string> WaitUntilReady() {
        // The steady clock keeps the deadline right if the system time is changed meanwhile. A
        // server that never started ends the loop at once.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end && process_.started()) {
            std::ifstream log(folder_.path() + "/xvfb.log");
            std::string line;
            // The number counts only when its line is complete: getline sets the end-of-file flag
            // if it meets no newline, so a half-written "1" of "12" is passed over and read again
            // on the next round. Other server messages fail the digits test. A finished line "99"
            // gives ":99".
            while (std::getline(log, line))
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos &&
                    !log.eof())
                    return ":" + line;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    // Must stay declared before the process: the log path is taken from the folder while the
    // process is being constructed, and members are destroyed in reverse, so the folder outlasts
    // the server that writes into it.
    testsupport::TempFolder folder_;
    testsupport::ChildProcess process_;
};

// The window's pixels as the display holds them, read over a connection of
// the test's own.
engine::TexturePtr DisplayedPixels(const std::string& display, SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return nullptr;
    XWindowAttributes attributes;
    XGetWindowAttributes(connection, info.info.x11.window, &attributes);
    // X refuses to read an area of a window that lies outside the screen, so the window has to fit
    // on the server's 400 by 600 screen to be read whole.
    XImage* image = XGetImage(connection, info.info.x11.window, 0, 0,
                              static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    engine::TexturePtr pixels;
    if (image != nullptr) {
        pixels = std::make_shared<engine::Texture>(attributes.width, attributes.height);
        // Moves a channel down to the low byte by the count of zero bits below its mask: with mask
        // 0x00FF0000 the shift is 16, and pixel 0x00C80A14 gives 0xC8, or 200. The mask must not
        // be zero and is taken to be eight bits wide.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            return static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask));
        };
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                std::uint8_t* out = pixels->data() + static_cast<std::size_t>(y) * pixels->pitch() +
                                    static_cast<std::size_t>(x) * 4;
                out[0] = channel(pixel, image->red_mask);
                out[1] = channel(pixel, image->green_mask);
                out[2] = channel(pixel, image->blue_mask);
                // The screen is 24 bits deep and holds no alpha, so each pixel is written as
                // opaque to be comparable with the window's own frame.
                out[3] = 255;
            }
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return pixels;
}

// A window on a real X11 display: its pixels go there through shared memory.
class X11WindowTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        std::optional<std::string> name = display.WaitUntilReady();
        ASSERT_TRUE(name) << "the display server did not start";
        // SDL takes its driver and display from the environment, so both variables have to be set
        // before the window is opened.
        displayName = *name;
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        // TearDown puts the value back, or unsets the variable if there was none.
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
            videoDriver = driver;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", displayName.c_str(), 1);

        engine::Screen::SetResolution(360, 640);
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
        // The top half is green, with a small panel on it.
        RectTransform* top = RectTransform::Create("Top", canvas->gameObject());
        top->set_anchors({0, 0.5f}, {1, 1});
        top->set_offsetMin({0, 0});
        top->set_offsetMax({0, 0});
        top->gameObject()->AddComponent<toolkit::Image>()->set_color({0, 1, 0, 1});
        panel = RectTransform::Create("Panel", canvas->gameObject());
        panel->set_sizeDelta({60, 60});
        // On a canvas 640 high, 160 above the centre is 160 from the top, a quarter of the way
        // down. The panel covers rows 130 to 190, so the test finds red at 0.25 of the height and
        // plain green at 0.4.
        panel->set_anchoredPosition({0, 160});
        panel->gameObject()->AddComponent<toolkit::Image>()->set_color({1, 0, 0, 1});

        window = toolkit::DesktopWindow::OpenIfDisplay(world.world());
        ASSERT_TRUE(window) << SDL_GetError();
    }
    void TearDown() override {
        // The window closes while its server is still running, since the display member is
        // destroyed only after TearDown.
        window.reset();
        if (videoDriver)
            setenv("SDL_VIDEODRIVER", videoDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
    }

    SDL_Window* SdlWindow() const { return SDL_GetWindowFromID(window->windowId()); }

    VirtualDisplay display;
    std::string displayName;
    std::optional<std::string> videoDriver;
    RectTransform* panel = nullptr;
    std::unique_ptr<toolkit::DesktopWindow> window;
};

// Every frame that draws leaves its pixels on their way to the display
// without waiting for it; once the display has read them, it shows exactly
// what the window drew: after a colour, a move and a resize alike.
TEST_F(X11WindowTest, TheDisplayShowsEveryFrameThatDidNotWaitForIt) {
    ASSERT_EQ(window->videoDriver(), "x11");
    ASSERT_TRUE(window->sendsWithoutWaiting());
    struct Look {
        // Where, in shares of the window, and the colour there.
        float x, y;
        Rgba colour;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<Look> looks;
    };
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        black{0, 0, 0, 255};
    // The changes build on one another: the panel is still blue when it moves, and the place it
    // leaves must turn green again.
    const std::vector<Change> changes = {
        {"the first frame", [] {}, {{0.5f, 0.25f, red}, {0.5f, 0.4f, green}, {0.5f, 0.75f, black}}},
        {"a colour", [&] { panel->GetComponent<toolkit::Image>()->set_color({0, 0, 1, 1}); },
         {{0.5f, 0.25f, blue}, {0.5f, 0.4f, green}}},
        {"a move", [&] { panel->set_anchoredPosition({0, -160}); },
         {{0.5f, 0.75f, blue}, {0.5f, 0.25f, green}}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const long long drawn = window->framesDrawn();
        change.apply();
        world.RunFrames(1);
        EXPECT_EQ(window->framesDrawn(), drawn + 1);
        EXPECT_EQ(window->framesInFlight(), 1) << "the frame did not wait for the display";
        // Reading the frame back brings the count in flight to zero, so the second connection then
        // sees a finished picture and not one half sent.
        engine::TexturePtr shown = window->ReadShownFrame();
        ASSERT_TRUE(shown);
        EXPECT_EQ(window->framesInFlight(), 0);
        engine::TexturePtr displayed = DisplayedPixels(displayName, SdlWindow());
        ASSERT_TRUE(displayed);
        EXPECT_EQ(DifferingPixels(*shown, *displayed), 0);
        for (const Look& look : change.looks)
            EXPECT_EQ(PixelAt(*displayed, static_cast<int>(shown->width() * look.x),
                              static_cast<int>(shown->height() * look.y)),
                      look.colour)
                << look.x << ", " << look.y;
    }

    // A resize (narrower, so the display can read the whole window back): new
    // pixels, filled whole with the screen letterboxed.
    const int width = window->windowWidth() - 100;
    SDL_SetWindowSize(SdlWindow(), width, window->windowHeight());
    // The resize reaches the program as an event, so frames run until the window reports the new
    // width before anything is compared.
    ASSERT_TRUE(world.RunUntil([&] { return window->windowWidth() == width; }));
    world.RunFrames(1);
    engine::TexturePtr shown = window->ReadShownFrame();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), width);
    engine::TexturePtr displayed = DisplayedPixels(displayName, SdlWindow());
    ASSERT_TRUE(displayed);
    EXPECT_EQ(DifferingPixels(*shown, *displayed), 0);
    EXPECT_EQ(PixelAt(*displayed, width / 2, 2), (Rgba{0, 0, 0, 255})) << "a bar";
    // Works out where the 360 by 640 frame lies in the narrower window, to confirm that row 2
    // falls in the upper bar and to find the panel, now three quarters of the way down the frame
    // and not of the window.
    const toolkit::PixelBox placed =
        toolkit::WindowPicture::Place(360, 640, shown->width(), shown->height());
    EXPECT_GT(placed.y0, 2);
    EXPECT_EQ(PixelAt(*displayed, width / 2, placed.y0 + (placed.y1 - placed.y0) * 3 / 4),
              (Rgba{0, 0, 255, 255}));
}

}  // namespace
