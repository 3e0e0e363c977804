#include "SettingsScreensScene.h"

#include <functional>
#include <string>

#include "SceneLayout.h"
#include "accounts/HelpScreen.h"
#include "accounts/SettingsScreen.h"
#include "engine/GameObject.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/SlidingSwitch.h"
#include "ui/UserUIItem.h"

namespace {

constexpr engine::Color kBackground{0.09f, 0.12f, 0.25f, 1};
constexpr engine::Color kButtonColour{0.2f, 0.5f, 0.9f, 1};
constexpr engine::Color kSwitchOff{0.45f, 0.45f, 0.5f, 1};
constexpr engine::Color kSwitchOn{0.3f, 0.8f, 0.4f, 1};
constexpr engine::Vector2 kSwitchSize{150, 56};
constexpr engine::Vector2 kButtonSize{300, 70};
constexpr float kFade = 0.25f;

toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFade;
    return fade;
}

engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    return go;
}

toolkit::Text* Label(const char* name, engine::GameObject* parent, const std::string& text,
                     engine::Vector2 size, engine::Vector2 position, float fontSize = 30) {
    auto* label =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    return label;
}

toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent, const char* caption,
                              engine::Vector2 position, std::function<void()> action,
                              engine::Vector2 size = kButtonSize) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->set_label(Label("Caption", go, caption, size, {0, 0}, 26));
    button->OnClick += std::move(action);
    return button;
}

// A switch with its description on the left. A switch that flips itself
// takes the tap on its own button; the others leave the tap to the screen's
// operation (tapped), which moves the switch once the change is accepted.
SlidingSwitch* Switch(const char* name, engine::GameObject* parent, const char* description,
                      float y, std::function<void()> tapped = {}) {
    engine::GameObject* row = Centered(name, parent, {640, 70}, {0, y})->gameObject();
    Label("Description", row, description, {400, 60}, {-110, 0});
    engine::GameObject* go = Centered("Switch", row, kSwitchSize, {230, 0})->gameObject();
    go->AddComponent<toolkit::Image>();
    auto* knob = Centered("Knob", go, {56, 50}, {-40, 0});
    knob->set_pivot({0, 0.5f});
    knob->gameObject()->AddComponent<toolkit::Image>()->set_raycastTarget(false);
    auto* sliding = go->AddComponent<SlidingSwitch>();
    sliding->knob = knob;
    sliding->toggleContainerImage = go->GetComponent<toolkit::Image>();
    sliding->containerColorA = kSwitchOff;
    sliding->containerColorB = kSwitchOn;
    sliding->optionALabel = Label("Off", go, "OFF", {70, 40}, {30, 0}, 22)->gameObject();
    sliding->optionBLabel = Label("On", go, "ON", {70, 40}, {-30, 0}, 22)->gameObject();
    sliding->analyticsGroupName = "settings_screen";
    sliding->analyticsButtonName = name;
    if (tapped) {
        auto* button = go->AddComponent<toolkit::UIButton>();
        button->set_buttonName(name);
        button->OnClick += std::move(tapped);
    } else {
        sliding->button = go->AddComponent<toolkit::Button>();
    }
    return sliding;
}

template <typename Screen>
std::function<void()> Call(Screen* screen, void (Screen::*operation)()) {
    engine::Ref<Screen> target(screen);
    return [target, operation] {
        if (target)
            (target.get()->*operation)();
    };
}

UserUIItem* PlayerItem(engine::GameObject* parent) {
    engine::GameObject* go = Centered("UserItem", parent, {640, 140}, {0, 540})->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", go, {120, 120}, {-240, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    item->nameLabel = Label("Name", go, "", {400, 50}, {60, 20}, 34);
    item->usernameLabel = Label("Username", go, "", {400, 40}, {60, -25}, 26);
    return item;
}

void BuildSettingsScreen(engine::GameObject* screens) {
    engine::GameObject* go = ScreenObject("SettingsScreen", screens);
    auto* screen = go->AddComponent<SettingsScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    screen->_userUiItem = PlayerItem(go);
    screen->_versionTMP = Label("Version", go, "", {400, 40}, {0, -600}, 22);
    screen->_sfxToggle = Switch("Sfx", go, "Sound effects", 420);
    screen->_musicToggle = Switch("Music", go, "Music", 340);
    screen->_vibrationToggle = Switch("Vibration", go, "Vibration", 260);
    screen->_pushNotificationToggle =
        Switch("PushNotifications", go, "Push notifications", 180,
               Call(screen, &SettingsScreen::TryChangePushNotificationSettings));
    screen->_emailNotificationToggle =
        Switch("EmailNotifications", go, "E-mail notifications", 100,
               Call(screen, &SettingsScreen::TryChangeEmailNotificationSettings));
    screen->_adsToggle = Switch("PersonalizedAds", go, "Personalized ads", 20,
                                Call(screen, &SettingsScreen::TryChangeAdsSettings));
    screen->_facebookConnectButton =
        TextButton("FacebookConnect", go, "Connect Facebook", {-160, -80},
                   Call(screen, &SettingsScreen::ConnectToFacebook));
    screen->_facebookCoinsContainer =
        Label("FacebookCoins", go, "+500 coins", {200, 40}, {-160, -135}, 24)->gameObject();
    TextButton("RemoveAds", go, "Remove ads", {160, -80},
               Call(screen, &SettingsScreen::ShowAdRemovePopup));
    TextButton("Profile", go, "Profile", {-160, -190},
               Call(screen, &SettingsScreen::OpenProfileScreen));
    TextButton("Help", go, "Help", {160, -190}, Call(screen, &SettingsScreen::ShowHelp));
    TextButton("Support", go, "Support", {-160, -280}, Call(screen, &SettingsScreen::OpenSupport));
    TextButton("AppSettings", go, "App settings", {160, -280},
               Call(screen, &SettingsScreen::OpenAppSettings));
    TextButton("Terms", go, "Terms", {-160, -370},
               Call(screen, &SettingsScreen::ShowTermsAndConditions));
    TextButton("Privacy", go, "Privacy", {160, -370},
               Call(screen, &SettingsScreen::OpenPrivacyUrl));
    TextButton("SignOut", go, "Sign out", {0, -470}, Call(screen, &SettingsScreen::SignOut));
    go->SetActive(true);
}

void BuildHelpScreen(engine::GameObject* screens) {
    engine::GameObject* go = ScreenObject("HelpScreen", screens);
    auto* screen = go->AddComponent<HelpScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    const std::pair<const char*, void (HelpScreen::*)()> entries[] = {
        {"Rule book", &HelpScreen::OpenRuleBook},
        {"How to play", &HelpScreen::OpenHowToPlay},
        {"Shop and extras", &HelpScreen::OpenShopAndExtras},
        {"Support", &HelpScreen::OpenSupport},
        {"Other games", &HelpScreen::OpenOtherGames},
        {"Terms of use", &HelpScreen::OpenTermsOfUse},
        {"Privacy policy", &HelpScreen::OpenPrivacyPolicy},
        {"About", &HelpScreen::OpenAbout},
    };
    float y = 420;
    for (const auto& [caption, operation] : entries) {
        TextButton(caption, go, caption, {0, y}, Call(screen, operation), {480, 70});
        y -= 100;
    }
    go->SetActive(true);
}

}  // namespace

void BuildSettingsScreens(engine::GameObject* screens) {
    BuildSettingsScreen(screens);
    BuildHelpScreen(screens);
}
