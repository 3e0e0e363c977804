/*
 * Builds the question screen as a tree of objects and components and returns it hidden, with
 * references to its parts stored in the screen's fields. BuildChallengeScreen creates the
 * ChallengeScreen component before the parts, because the popups and the resign button bind their
 * handlers to it. The question panel, answers, clock and progress bar come from builders shared
 * through other headers, while power-ups and popups are made by the helpers here. A popup starts
 * as a template from PlacedPopup, is built under the screen, and then has its buttons looked up by
 * name to attach handlers. From then on taps go straight to ChallengeScreen or PowerUpButton
 * methods.
 */
#include "ChallengeScreenScene.h"

#include <string>
#include <utility>

#include "GamePictures.h"
#include "QuestionWidgetsScene.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "TopicScreensScene.h"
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
constexpr engine::Color kBackground = theme::colour::kBackground;
constexpr engine::Color kButtonColour = theme::colour::kAccent;
constexpr engine::Color kGreen = theme::colour::kCorrect;
constexpr engine::Vector2 kPowerUpSize{128, 128};
// Texts on the popups' light container.
constexpr engine::Color kPopupText{0.1f, 0.12f, 0.22f, 1};
// The foot of the screen, under the answers: resign, then the power-ups.
constexpr float kFootY = -540;

// The one transition of this screen, used for showing and hiding alike, so views and popups appear
// and go at the same pace. Only the fade part is switched on; the rest of the animation keeps its
// defaults.
toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFade;
    return fade;
}

// Adds the view to an object that already exists and returns it for the screen to keep. A view
// that starts hidden is put in that state by the silent call, so building the screen does not look
// like a real hide to its listeners.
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


// A power-up: its picture on a rounded tile, the count left under it. The
// button fades the picture while the power-up cannot be used: the tile's
// colour lies too close to the screen's for a faded tile to show.
PowerUpButton* BuildPowerUp(const char* name, engine::GameObject* parent, engine::Vector2 position,
                            int type, toolkit::SpritePtr picture) {
    // The parts are stacked to fit the 128 high tile, which reaches from -64 to 64: the 76 high
    // icon at y 14 covers -24 to 52, and the 36 high count at y -44 covers -62 to -26. A larger
    // icon or count needs new positions for both.
    engine::GameObject* go = Centered(name, parent, kPowerUpSize, position)->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_sprite(theme::ColouredRoundedSprite(theme::colour::kSurfaceRaised,
                                                        theme::corner::kMedium));
    background->set_type(toolkit::Image::Type::Sliced);
    auto* uiButton = go->AddComponent<toolkit::UIButton>();
    uiButton->set_buttonName(name);
    engine::GameObject* icon = Centered("Icon", go, {76, 76}, {0, 14})->gameObject();
    auto* iconImage = icon->AddComponent<toolkit::Image>();
    pictures::Show(iconImage, picture);
    // The icon covers most of the tile, so it must let taps through to the tile, which carries the
    // button.
    iconImage->set_raycastTarget(false);
    auto* pulse = icon->AddComponent<toolkit::TweenAnimation>();
    // Two yoyo loops take the icon up to 1.15 of its size and back again, so a finished pulse
    // leaves the scale where it began. With autoPlay off it does not run until something plays it.
    pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    pulse->settings.endValue = {1.15f, 1.15f, 1};
    pulse->settings.duration = 0.3f;
    pulse->settings.loops = 2;
    pulse->settings.loopType = toolkit::LoopType::Yoyo;
    pulse->settings.autoPlay = false;
    auto* particles = Centered("Burst", go, {10, 10}, {0, 0})->gameObject()->AddComponent<toolkit::ParticleSystem>();
    auto* button = go->AddComponent<PowerUpButton>();
    // The number tells the two kinds apart: the screen passes 1 for the fifty-fifty and 2 for the
    // time extension.
    button->_type = type;
    // The pattern for the count, with {0} as the place of the number; a count of 3 reads "x3". The
    // label itself starts as "x0".
    button->_initialRichText = "x{0}";
    button->_label = Label("Count", go, {kPowerUpSize.x, 36}, {0, -44}, "x0", theme::type::kCaption);
    button->_uiButton = uiButton;
    // This takes the icon's image, not the tile's, although the local variable called background
    // is the tile.
    button->_background = iconImage;
    button->_particle = particles;
    uiButton->OnClick += engine::Delegate<>::Bind(button, &PowerUpButton::ClickHandler);
    return button;
}

// The common base of the three popups. It returns the template by value, so a caller can still
// change it, such as its size, before calling Build; changes made after Build come too late for
// the popup already made.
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
    // Only its buttons carry the turn on: closed by the back key, it would leave
    // the turn waiting for them.
    popup.hideOnBackButton = false;
    return popup;
}

toolkit::UIPopup* BuildTimeIsUpPopup(engine::GameObject* parent, ChallengeScreen* screen) {
    toolkit::PopupTemplate design = PlacedPopup(
        "TimeIsUpPopup", {{"Title", "Time is up!", 48}, {"Message", "Too slow this time.", 32}},
        {{"continue", "Continue", true, 0, kGreen}});
    // Just the title and the line under it above the button: no bare card.
    design.size = {600, 320};
    // Build returns the root object, and the UIPopup is fetched from that root. The popup is a
    // child of the screen, so it lives and goes with it.
    engine::GameObject* root = design.Build(parent);
    theme::DecoratePopup(root);
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    // The lookup name must stay equal to the first string of the button's entry in the template
    // above; the caption can change freely. The same holds for the other popups.
    popup->GetButton("continue")->OnClick += engine::Delegate<>::Bind(screen, &ChallengeScreen::ContinueGame);
    return popup;
}

toolkit::UIPopup* BuildRunningLowPopup(engine::GameObject* parent, ChallengeScreen* screen) {
    toolkit::PopupTemplate design = PlacedPopup(
        "RunningLowPopup", {{"Title", "Running low!", 44}},
        {{"buy", "Get more", true, 0, kButtonColour}, {"play", "Play", true, 0, kGreen}});
    // Taller than the common 460 to make room for the two power-up rows and the toggle between the
    // title and the buttons.
    design.size = {600, 560};
    engine::GameObject* root = design.Build(parent);
    theme::DecoratePopup(root);
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    engine::GameObject* container = popup->container()->gameObject();
    // Holds three lines in its 200 of height, from -100 to 100: the power-up rows cover 30 to 90
    // and -30 to 30, and the toggle row, 50 high at y -70, covers -95 to -45.
    engine::GameObject* rows = Centered("Rows", container, {520, 200}, {0, 30})->gameObject();
    // A power-up's row: its picture, its name and how many are left.
    const auto row = [rows](const char* name, float y, const char* caption,
                            toolkit::SpritePtr picture) {
        // Across the 520 wide row, from -260 to 260, the icon covers -256 to -204, the name -190
        // to 110 and the count 120 to 260, so a longer name must not be given more width without
        // moving the count.
        engine::GameObject* go = Centered(name, rows, {520, 60}, {0, y})->gameObject();
        pictures::Show(ColourBox("Icon", go, {52, 52}, {-230, 0}, engine::Color::white()), picture);
        Label("Name", go, {300, 60}, {-40, 0}, caption, 30, toolkit::TextAnchor::MiddleLeft)
            ->set_color(kPopupText);
        toolkit::Text* count = Label("Count", go, {140, 60}, {190, 0}, "", 30);
        count->set_color(kPopupText);
        // Both are needed: the label to write the count into, and the row's object so that the
        // screen can handle the whole row, picture and name included.
        return std::pair{go, count};
    };
    const auto [fifty, fiftyCount] = row("FiftyFifties", 60, "50/50", pictures::FiftyFifty());
    const auto [time, timeCount] = row("TimeExtensions", 0, "Extra time", pictures::TimeExtension());
    screen->_fiftyFiftiesPopupLabel = fiftyCount;
    screen->_timeExtensionsPopupLabel = timeCount;
    screen->_fiftyFiftiesPopupRow = fifty;
    screen->_timeExtensionsPopupRow = time;
    // The whole row takes the tap; the box shows the tick while it is on.
    engine::GameObject* toggleObject = Centered("DontShowAgain", rows, {520, 50}, {0, -70})->gameObject();
    // Fully transparent, so it adds nothing to the look; it gives the row an area to be hit
    // between the box and the caption.
    toggleObject->AddComponent<toolkit::Image>()->set_color({1, 1, 1, 0});
    toolkit::Image* box = ColourBox("Box", toggleObject, {44, 44}, {-230, 0}, {0.85f, 0.87f, 0.92f, 1});
    theme::Round(box, theme::corner::kSmall);
    toolkit::Image* tick = ColourBox("Tick", box->gameObject(), {38, 38}, {0, 0}, engine::Color::white());
    pictures::Show(tick, pictures::CheckMark());
    Label("Caption", toggleObject, {440, 50}, {20, 0}, "Don't show again", 26,
          toolkit::TextAnchor::MiddleLeft)
        ->set_color(kPopupText);
    auto* toggle = toggleObject->AddComponent<toolkit::Toggle>();
    toggle->set_graphic(tick);
    // The starting state is set silently and before the handler is attached, so building the popup
    // does not call ToggleShowHidePowerUpsDialogHandler as if the player had changed the setting.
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
    // The message is left empty here, and the one button opens the terms through the screen's
    // handler.
    toolkit::PopupTemplate design =
        PlacedPopup("PersonalizedAdsPanel", {{"Message", "", 30}},
                    {{"terms", "Terms", false, 0, kButtonColour}});
    engine::GameObject* root = design.Build(parent);
    theme::DecoratePopup(root);
    auto* popup = root->GetComponent<toolkit::UIPopup>();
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
    // The whole screen starts hidden, apart from the topic and power-up views below, which have
    // their own hidden state. Showing the screen's view therefore does not by itself change the
    // state of those two.
    view->SetHiddenWithoutNotify();
    auto* screen = go->AddComponent<ChallengeScreen>();
    screen->IsConcurrentWithScreens = false;

    // Top left: the topic's tile, small.
    engine::GameObject* topicPanel = Centered("Topic", go, {150, 150}, {-270, 545})->gameObject();
    screen->_topicUiView = FadingView(topicPanel, "Topic", true);
    // The tile keeps its own scale for its pulse; its holder shrinks it.
    toolkit::RectTransform* holder = Centered("TileHolder", topicPanel, {200, 250}, {0, 0});
    // At 0.6 the 200 x 250 holder comes to 120 x 150, which fits the 150 x 150 topic panel.
    holder->set_localScale({0.6f, 0.6f, 1});
    engine::GameObject* tile = BuildTopicTile(holder->gameObject());
    screen->_topicUiItem = tile->GetComponent<TopicUIItem>();
    // The tile only shows the topic here, so a tap on it must do nothing. A tile may come without
    // a button, hence the test.
    if (screen->_topicUiItem->_button)
        screen->_topicUiItem->_button->set_interactable(false);

    screen->_questionController = BuildQuestionPanel(go);
    screen->_answersControllers = BuildAnswers(go);
    screen->_timerAnimator = BuildClock(go);
    screen->_progressController = BuildQuestionProgress(go);

    // The buttons are 128 wide and stand at -72 and 72, which leaves 16 between them and keeps
    // their outer edges at 136, inside the panel's half width of 150.
    engine::GameObject* powerUps = Centered("PowerUps", go, {300, 140}, {150, kFootY})->gameObject();
    screen->_powerUpsUiView = FadingView(powerUps, "PowerUps", true);
    // The array order and the type numbers go together: slot 0 holds type 1 and slot 1 holds type
    // 2. Keep both in step when adding or moving a power-up.
    screen->_powerUpButtons[0] =
        BuildPowerUp("FiftyFifty", powerUps, {-72, 0}, 1, pictures::FiftyFifty());
    screen->_powerUpButtons[1] =
        BuildPowerUp("TimeExtension", powerUps, {72, 0}, 2, pictures::TimeExtension());
    screen->_powerUpUsedClip = "PopupShow";

    // Shares kFootY with the power-ups to stand in one row with them: it covers x -320 to -140,
    // and their panel starts at 0.
    theme::ThemedButton("Resign", go, {180, 76}, {-230, kFootY}, "Resign",
                        theme::ButtonStyle::Quiet)
        ->OnClick += engine::Delegate<>::Bind(screen, &ChallengeScreen::TryQuitGame);

    screen->_timeIsUpPopup = BuildTimeIsUpPopup(go, screen);
    screen->_powerUpPopup = BuildRunningLowPopup(go, screen);
    screen->_personalizedAdsPopup = BuildPersonalizedAdsPanel(go, screen);
    return screen;
}
