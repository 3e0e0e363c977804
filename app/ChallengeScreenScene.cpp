#include "ChallengeScreenScene.h"

#include <string>

#include "QuestionWidgetsScene.h"
#include "SceneLayout.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "match/AnswersController.h"
#include "match/ChallengeScreen.h"
#include "match/QuestionController.h"
#include "match/QuestionProgressController.h"
#include "match/TimerAnimator.h"
#include "match/PowerUpButton.h"
#include "toolkit/Image.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"

namespace {

constexpr float kFade = 0.25f;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kGreen{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Vector2 kPowerUpSize{140, 140};

toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFade;
    return fade;
}

toolkit::UIView* FadingView(engine::GameObject* go, const std::string& name, bool hidden) {
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Challenge");
    view->set_viewName(name);
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    if (hidden)
        view->SetHiddenWithoutNotify();
    return view;
}


toolkit::UIButton* TapButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                             engine::Vector2 position, const char* caption) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->set_label(Label("Caption", go, size, {0, 0}, caption, 28));
    return button;
}

PowerUpButton* BuildPowerUp(const char* name, engine::GameObject* parent, engine::Vector2 position,
                            int type) {
    engine::GameObject* go = Centered(name, parent, kPowerUpSize, position)->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    auto* uiButton = go->AddComponent<toolkit::UIButton>();
    uiButton->set_buttonName(name);
    engine::GameObject* icon = Centered("Icon", go, {90, 90}, {0, 10})->gameObject();
    icon->AddComponent<toolkit::Image>()->set_color(kGreen);
    auto* pulse = icon->AddComponent<toolkit::TweenAnimation>();
    pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    pulse->settings.endValue = {1.15f, 1.15f, 1};
    pulse->settings.duration = 0.3f;
    pulse->settings.loops = 2;
    pulse->settings.loopType = toolkit::LoopType::Yoyo;
    pulse->settings.autoPlay = false;
    auto* particles = Centered("Burst", go, {10, 10}, {0, 0})->gameObject()->AddComponent<toolkit::ParticleSystem>();
    auto* button = go->AddComponent<PowerUpButton>();
    button->_type = type;
    button->_initialRichText = "x{0}";
    button->_label = Label("Count", go, {kPowerUpSize.x, 40}, {0, -55}, "x0", 28);
    button->_uiButton = uiButton;
    button->_background = background;
    button->_particle = particles;
    uiButton->OnClick += engine::Delegate<>::Bind(button, &PowerUpButton::ClickHandler);
    return button;
}

toolkit::PopupTemplate PlacedPopup(const char* name, std::vector<toolkit::PopupTemplate::Label> labels,
                                   std::vector<toolkit::PopupTemplate::ButtonData> buttons) {
    toolkit::PopupTemplate popup;
    popup.name = name;
    popup.size = {600, 460};
    popup.labels = std::move(labels);
    popup.buttons = std::move(buttons);
    popup.showAnimation = Fade();
    popup.hideAnimation = Fade();
    popup.overlayShow = Fade();
    popup.overlayHide = Fade();
    return popup;
}

toolkit::UIPopup* BuildTimeIsUpPopup(engine::GameObject* parent, ChallengeScreen* screen) {
    toolkit::PopupTemplate design = PlacedPopup(
        "TimeIsUpPopup", {{"Title", "Time is up!", 48}, {"Message", "Too slow this time.", 32}},
        {{"continue", "Continue", true, 0, kGreen}});
    auto* popup = design.Build(parent)->GetComponent<toolkit::UIPopup>();
    popup->GetButton("continue")->OnClick += engine::Delegate<>::Bind(screen, &ChallengeScreen::ContinueGame);
    return popup;
}

toolkit::UIPopup* BuildRunningLowPopup(engine::GameObject* parent, ChallengeScreen* screen) {
    toolkit::PopupTemplate design = PlacedPopup(
        "RunningLowPopup", {{"Title", "Running low!", 44}},
        {{"buy", "Get more", true, 0, kButtonColour}, {"play", "Play", true, 0, kGreen}});
    design.size = {600, 560};
    engine::GameObject* root = design.Build(parent);
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    engine::GameObject* container = popup->container()->gameObject();
    engine::GameObject* rows = Centered("Rows", container, {520, 200}, {0, 30})->gameObject();
    engine::GameObject* fifty = Centered("FiftyFifties", rows, {520, 60}, {0, 60})->gameObject();
    Label("Name", fifty, {300, 60}, {-100, 0}, "50/50", 30);
    screen->_fiftyFiftiesPopupLabel = Label("Count", fifty, {200, 60}, {150, 0}, "", 30);
    engine::GameObject* time = Centered("TimeExtensions", rows, {520, 60}, {0, 0})->gameObject();
    Label("Name", time, {300, 60}, {-100, 0}, "Extra time", 30);
    screen->_timeExtensionsPopupLabel = Label("Count", time, {200, 60}, {150, 0}, "", 30);
    screen->_fiftyFiftiesPopupRow = fifty;
    screen->_timeExtensionsPopupRow = time;
    engine::GameObject* toggleObject = Centered("DontShowAgain", rows, {520, 50}, {0, -70})->gameObject();
    toggleObject->AddComponent<toolkit::Image>();
    Label("Caption", toggleObject, {440, 50}, {30, 0}, "Don't show again", 26);
    auto* toggle = toggleObject->AddComponent<toolkit::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged +=
        engine::Delegate<bool>::Bind(screen, &ChallengeScreen::ToggleShowHidePowerUpsDialogHandler);
    screen->_powerUpToggle = toggle;
    popup->GetButton("buy")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeScreen::BuyPowerUpsDialogHandler);
    popup->GetButton("play")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeScreen::PlayPowerUpsDialogHandler);
    return popup;
}

// The screen keeps this panel only to hide it; the prompt itself is a framework popup.
toolkit::UIPopup* BuildPersonalizedAdsPanel(engine::GameObject* parent, ChallengeScreen* screen) {
    toolkit::PopupTemplate design =
        PlacedPopup("PersonalizedAdsPanel", {{"Message", "", 30}},
                    {{"terms", "Terms", false, 0, kButtonColour}});
    auto* popup = design.Build(parent)->GetComponent<toolkit::UIPopup>();
    popup->GetButton("terms")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeScreen::OpenDataCollectionTermsUrl);
    return popup;
}

}  // namespace

ChallengeScreen* BuildChallengeScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = Stretched("ChallengeScreen", screensParent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("ChallengeScreen");
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    view->SetHiddenWithoutNotify();
    auto* screen = go->AddComponent<ChallengeScreen>();
    screen->IsConcurrentWithScreens = false;

    engine::GameObject* topicPanel = Centered("Topic", go, {300, 120}, {-200, 520})->gameObject();
    screen->_topicUiView = FadingView(topicPanel, "Topic", true);
    screen->_topicUiItem =
        Centered("Tile", topicPanel, {100, 100}, {-90, 0})->gameObject()->AddComponent<TopicUIItem>();

    screen->_questionController = BuildQuestionPanel(go);
    screen->_answersControllers = BuildAnswers(go);
    screen->_timerAnimator = BuildClock(go);
    screen->_progressController = BuildQuestionProgress(go);

    engine::GameObject* powerUps = Centered("PowerUps", go, {400, 160}, {0, -620})->gameObject();
    screen->_powerUpsUiView = FadingView(powerUps, "PowerUps", true);
    screen->_powerUpButtons[0] = BuildPowerUp("FiftyFifty", powerUps, {-90, 0}, 1);
    screen->_powerUpButtons[1] = BuildPowerUp("TimeExtension", powerUps, {90, 0}, 2);
    screen->_powerUpUsedClip = "PopupShow";

    TapButton("Resign", go, {160, 70}, {-240, -620}, "Resign")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeScreen::TryQuitGame);

    screen->_timeIsUpPopup = BuildTimeIsUpPopup(go, screen);
    screen->_powerUpPopup = BuildRunningLowPopup(go, screen);
    screen->_personalizedAdsPopup = BuildPersonalizedAdsPanel(go, screen);
    return screen;
}
