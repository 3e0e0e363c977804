#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/Application.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/DesktopWindow.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"

namespace {

using testsupport::PixelAt;
using testsupport::Rgba;
using toolkit::RectTransform;

// A window on SDL's dummy video driver: no display, but the same window,
// renderer and event path as on a desktop.
class DesktopWindowTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(360, 640);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
        // The top half is a green button, the bottom half stays black.
        RectTransform* rt = RectTransform::Create("Button", canvas->gameObject());
        rt->set_anchors({0, 0.5f}, {1, 1});
        rt->set_offsetMin({0, 0});
        rt->set_offsetMax({0, 0});
        rt->gameObject()->AddComponent<toolkit::Image>()->set_color({0, 1, 0, 1});
        rt->gameObject()->AddComponent<toolkit::Button>()->onClick.Add([this] { ++clicks; });

        toolkit::DesktopWindow::Settings settings;
        settings.requireDisplay = false;
        window = toolkit::DesktopWindow::OpenIfDisplay(world.world(), settings);
        ASSERT_TRUE(window) << SDL_GetError();
    }
    void TearDown() override { window.reset(); }

    void PushButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushKey(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = window->windowId();
        key.key.keysym.sym = code;
        key.key.keysym.mod = modifiers;
        SDL_PushEvent(&key);
    }

    RectTransform* canvas = nullptr;
    std::unique_ptr<toolkit::DesktopWindow> window;
    int clicks = 0;
};

TEST_F(DesktopWindowTest, PresentsTheScreenScaledIntoTheWindow) {
    world.RunFrames(1);
    engine::TexturePtr shown = window->ReadShownFrame();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), window->windowWidth());
    const int w = shown->width(), h = shown->height();
    EXPECT_EQ(PixelAt(*shown, w / 2, h / 4), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*shown, w / 2, h * 3 / 4), (Rgba{0, 0, 0, 255}));
}

TEST_F(DesktopWindowTest, DrawsAgainOnlyWhenThePictureChanged) {
    world.RunFrames(2);
    const long long drawn = window->framesDrawn();
    world.RunFrames(5);
    EXPECT_EQ(window->framesDrawn(), drawn) << "an unchanged scene is not drawn again";

    auto* image = world.world().Find("Canvas/Button")->GetComponent<toolkit::Image>();
    image->set_color({1, 0, 0, 1});
    world.RunFrames(1);
    EXPECT_EQ(window->framesDrawn(), drawn + 1);
    engine::TexturePtr shown = window->ReadShownFrame();
    ASSERT_TRUE(shown);
    EXPECT_EQ(PixelAt(*shown, shown->width() / 2, shown->height() / 4), (Rgba{255, 0, 0, 255}));

    // A move, a deactivation: each is one more frame, then the window rests.
    image->GetComponent<RectTransform>()->set_anchoredPosition({0, -100});
    world.RunFrames(3);
    EXPECT_EQ(window->framesDrawn(), drawn + 2);
    image->gameObject()->SetActive(false);
    world.RunFrames(3);
    EXPECT_EQ(window->framesDrawn(), drawn + 3);
    shown = window->ReadShownFrame();
    ASSERT_TRUE(shown);
    EXPECT_EQ(PixelAt(*shown, shown->width() / 2, shown->height() / 4), (Rgba{0, 0, 0, 255}));
}

// A resize gives the window new pixels while the scene stays as it was: the
// next frame fills them whole, the screen letterboxed between black bars,
// and a click lands where the picture shows.
TEST_F(DesktopWindowTest, AResizedWindowShowsTheWholeScreenLetterboxed) {
    world.RunFrames(2);
    const long long drawn = window->framesDrawn();
    SDL_SetWindowSize(SDL_GetWindowFromID(window->windowId()), 600, 400);
    world.RunFrames(1);
    EXPECT_EQ(window->framesDrawn(), drawn) << "the scene itself is not drawn again";
    engine::TexturePtr shown = window->ReadShownFrame();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width(), 600);
    ASSERT_EQ(shown->height(), 400);
    // 360x640 fits as 225x400, from x = 187 on.
    EXPECT_EQ(PixelAt(*shown, 300, 100), (Rgba{0, 255, 0, 255})) << "the button, top half";
    EXPECT_EQ(PixelAt(*shown, 300, 300), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*shown, 50, 100), (Rgba{0, 0, 0, 255})) << "a bar beside the button";
    EXPECT_EQ(PixelAt(*shown, 550, 100), (Rgba{0, 0, 0, 255}));

    PushButton(SDL_MOUSEBUTTONDOWN, 50, 100);
    PushButton(SDL_MOUSEBUTTONUP, 50, 100);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 0) << "a click on a bar misses the button beside it";
    PushButton(SDL_MOUSEBUTTONDOWN, 300, 100);
    PushButton(SDL_MOUSEBUTTONUP, 300, 100);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopWindowTest, MouseClicksInWindowPixelsReachTheButton) {
    // Window pixels: the renderer maps them back to screen pixels.
    const int x = window->windowWidth() / 2;
    PushButton(SDL_MOUSEBUTTONDOWN, x, window->windowHeight() / 4);
    PushButton(SDL_MOUSEBUTTONUP, x, window->windowHeight() / 4);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 1);

    PushButton(SDL_MOUSEBUTTONDOWN, x, window->windowHeight() * 3 / 4);
    PushButton(SDL_MOUSEBUTTONUP, x, window->windowHeight() * 3 / 4);
    world.RunFrames(1);
    EXPECT_EQ(clicks, 1) << "a click below the button misses it";
}

TEST_F(DesktopWindowTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    world.RunFrames(1);
    EXPECT_TRUE(engine::Application::quitRequested());
}

// Escape is the phone's back key: it reaches what listens for the back key,
// and other keys do not.
TEST_F(DesktopWindowTest, EscapeIsTheBackKey) {
    int backs = 0;
    toolkit::EventSystem::BackPressed.Add([&backs] { ++backs; });
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_RETURN})
        PushKey(code);
    world.RunFrames(1);
    EXPECT_EQ(backs, 1);
}

// The desktop's shortcuts edit the focused field, and its clipboard is the
// desktop's own: what the field cuts is there for other programs, what
// another program copied pastes in.
TEST_F(DesktopWindowTest, EditingShortcutsUseTheDesktopsClipboard) {
    RectTransform* rt = RectTransform::Create("Field", canvas->gameObject());
    auto* field = rt->gameObject()->AddComponent<toolkit::InputField>();
    field->set_text("cut me");
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());

    PushKey(SDLK_a, KMOD_LCTRL);
    PushKey(SDLK_x, KMOD_LCTRL);
    world.RunFrames(1);
    EXPECT_EQ(field->text(), "");
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "cut me");
    SDL_free(desktop);

    SDL_SetClipboardText("from elsewhere");
    PushKey(SDLK_v, KMOD_RCTRL);
    PushKey(SDLK_v);  // without Ctrl a plain key, left to text input
    world.RunFrames(1);
    EXPECT_EQ(field->text(), "from elsewhere");
}

// Shift with an arrow, Home or End selects from the caret; without Shift the
// same keys only move it.
TEST_F(DesktopWindowTest, ShiftWithAMoveSelects) {
    RectTransform* rt = RectTransform::Create("Field", canvas->gameObject());
    auto* field = rt->gameObject()->AddComponent<toolkit::InputField>();
    field->set_text("select me");
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    auto selected = [field] {
        const std::size_t from = std::min(field->caretPosition(), field->selectionAnchor());
        return field->text().substr(from, std::max(field->caretPosition(), field->selectionAnchor()) - from);
    };

    PushKey(SDLK_LEFT, KMOD_LSHIFT);
    PushKey(SDLK_LEFT, KMOD_RSHIFT);
    world.RunFrames(1);
    EXPECT_EQ(selected(), "me");
    PushKey(SDLK_HOME, KMOD_LSHIFT);
    world.RunFrames(1);
    EXPECT_EQ(selected(), "select me");
    PushKey(SDLK_RIGHT);
    world.RunFrames(1);
    EXPECT_EQ(selected(), "");
    PushKey(SDLK_HOME);
    PushKey(SDLK_END, KMOD_LSHIFT);
    world.RunFrames(1);
    EXPECT_EQ(selected(), "select me");
}

}  // namespace
