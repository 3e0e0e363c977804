// How the app's own screens look where every screen should agree: the way
// back, the title at the top and captions that read on their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Theme.h"
#include "app/AppSceneFixture.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

class ScreenLookTest : public AppSceneFixture {
protected:
    void SetUp() override {
        AppSceneFixture::SetUp();
        StartApp();
    }

    // Where the object lies on the screen, in the screens' own units.
    static engine::Rect Box(engine::GameObject* go) {
        return toolkit::RectTransform::Of(go)->worldRect();
    }
};

bool SameColour(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The same colour once written down in bytes, as the popups' data gives it.
bool SameColourInBytes(engine::Color a, engine::Color b) {
    const auto near = [](float x, float y) { return std::abs(x - y) <= 1.0f / 255; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// The contrast ratio of two colours, as the web's accessibility guidelines
// count it: 1 for the same colour, 21 for black on white.
double Contrast(engine::Color a, engine::Color b) {
    auto luminance = [](engine::Color c) {
        auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A player finds the way back by its look: on every screen and popup it is
// the same quiet button.
TEST_F(ScreenLookTest, EveryBackButtonLooksTheSame) {
    const engine::Color quiet = theme::ButtonColour(theme::ButtonStyle::Quiet);
    int backs = 0;
    for (toolkit::UIButton* button : world.world().FindObjectsOfType<toolkit::UIButton>(true)) {
        toolkit::Text* caption = button->label();
        if (caption == nullptr || caption->text() != "Back")
            continue;
        ++backs;
        engine::GameObject* go = button->gameObject();
        SCOPED_TRACE(go->parent() ? go->parent()->name() + "/" + go->name() : go->name());
        auto* background = go->GetComponent<toolkit::Image>();
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(SameColour(background->color(), quiet));
        EXPECT_TRUE(SameColour(caption->color(),
                               theme::CaptionColour(theme::ButtonStyle::Quiet)));
    }
    EXPECT_GT(backs, 0);
}

// Every caption reads on its button, on every screen and popup built with
// the scene: gold buttons (the main actions) carry dark text, as do the
// other light ones, and white on gold (near 1.8) is refused.
TEST_F(ScreenLookTest, EveryCaptionStandsOutFromItsButton) {
    int golden = 0;
    for (toolkit::UIButton* button : world.world().FindObjectsOfType<toolkit::UIButton>(true)) {
        toolkit::Text* caption = button->label();
        auto* background = button->gameObject()->GetComponent<toolkit::Image>();
        if (caption == nullptr || caption->text().empty() || background == nullptr ||
            background->color().a < 0.5f)
            continue;
        SCOPED_TRACE(button->gameObject()->path() + " \"" + caption->text() + "\"");
        if (SameColour(background->color(), theme::colour::kAccent))
            ++golden;
        EXPECT_GE(Contrast(caption->color(), background->color()), 2.0);
    }
    EXPECT_GT(golden, 0);
}

// Red on a popup's button warns (skip the fight, decline the challenge); an
// invitation to friends wears the games screen's invitation gold wherever
// the player meets it.
TEST_F(ScreenLookTest, InvitationsWearTheGamesScreensGoldNotTheWarningRed) {
    engine::GameObject* gamesInvite =
        world.world().Find("UICanvas/Screens/GamesScreen/InviteFriendBigButton");
    ASSERT_NE(gamesInvite, nullptr);
    const engine::Color invitation = gamesInvite->GetComponent<toolkit::Image>()->color();
    toolkit::UIPopup* warning = toolkit::UIPopup::GetPopup("TwoOptionsRedButtonPopup");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->GetButton("Button2"), nullptr);
    const engine::Color red =
        warning->GetButton("Button2")->gameObject()->GetComponent<toolkit::Image>()->color();

    struct Case {
        const char* popup;
        const char* button;
    };
    for (const Case& c : {Case{"PlayNowPopup", "invite"}, Case{"PlayNowPopup", "invite_big"},
                          Case{"FriendInvitePopup", "invite"}}) {
        SCOPED_TRACE(std::string(c.popup) + " " + c.button);
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(c.popup);
        ASSERT_NE(popup, nullptr);
        toolkit::UIButton* invite = popup->GetButton(c.button);
        ASSERT_NE(invite, nullptr);
        const engine::Color face = invite->gameObject()->GetComponent<toolkit::Image>()->color();
        EXPECT_TRUE(SameColourInBytes(face, invitation));
        EXPECT_FALSE(SameColourInBytes(face, red));
        EXPECT_GE(Contrast(invite->label()->color(), face), 2.0);
    }
}

// The screens reached from the settings say at their top what they are.
TEST_F(ScreenLookTest, TheSettingsScreensAreTitled) {
    struct Case {
        const char* screen;
        const char* title;
    };
    for (const Case& c : {Case{"SettingsScreen", "Settings"}, Case{"HelpScreen", "Help"},
                          Case{"ProfileScreen", "Profile"}}) {
        SCOPED_TRACE(c.screen);
        engine::GameObject* screen = world.world().Find(std::string("UICanvas/Screens/") + c.screen);
        ASSERT_NE(screen, nullptr);
        const engine::Rect whole = Box(screen);
        toolkit::Text* title = nullptr;
        for (toolkit::Text* text : screen->GetComponentsInChildren<toolkit::Text>(true))
            if (text->text() == c.title)
                title = text;
        ASSERT_NE(title, nullptr) << "no title";
        EXPECT_TRUE(title->gameObject()->activeSelf());
        // In the top tenth of the screen, beside the way back.
        const engine::Rect box = Box(title->gameObject());
        EXPECT_GT(box.y, whole.yMax() - whole.height / 10);
    }
}

}  // namespace
