/*
 * Builds the two screens that close a turn, one for a turn just played and one for a finished
 * challenge, from shared helpers for the root, the user items, the fighters and the buttons. A
 * builder makes the root with its background and fading view, adds the screen script, then creates
 * the children and stores in the script those it has to reach later. Button clicks go straight to
 * the script's methods. The result screen is held inactive during this work and activated at the
 * end, so its labels must exist before that.
 */
#include "EndOfTurnScreensScene.h"

#include <string>

#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterController.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kFade = 0.25f;
constexpr engine::Color kBackground = theme::colour::kBackground;
constexpr engine::Vector2 kUserItemSize{220, 240};
constexpr engine::Vector2 kButtonSize{220, 90};
// A fighter's stage: the panel behind the character, from the spot where it stands.
constexpr engine::Vector2 kStageSize{260, 300};
// Offset of the panel's centre from the spot: with a height of 300 the panel runs from 40 below
// the spot to 260 above it.
constexpr float kStageRise = 110;

// The name serves both the object and its view in the "Screens" category, so renaming one here
// renames the other.
engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    FadingView(go, "Screens", name, true, kFade);
    return go;
}

UserUIItem* UserItem(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, kUserItemSize, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage =
        Centered("Avatar", go, {150, 150}, {0, 30})->gameObject()->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    // The same picture is shown at once and kept as the item's default, so the item has an avatar
    // before a user is set.
    item->avatarImage->set_texture(pictures::DefaultAvatar());
    item->defaultAvatar = pictures::DefaultAvatar();
    // Wider than the item itself: 220 + 100 = 320. With two items at -180 and 180 the labels end
    // at -20 and 20, so long names still leave a gap of 40; longer ones are cut with an ellipsis.
    item->nameLabel = Label("Name", go, {kUserItemSize.x + 100, 44}, {0, -80}, "", 28);
    item->nameLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return item;
}

// A character standing on a lit floor of its own.
CharacterController* Fighter(const char* name, engine::GameObject* parent, engine::Vector2 position,
                             const char* assetsFolder) {
    engine::GameObject* spot = Centered(name, parent, {300, 400}, position)->gameObject();
    theme::Panel("Stage", spot, kStageSize, {0, kStageRise}, theme::colour::kSurface);
    // The circle sprite stretched to 220 by 26 gives a flat ellipse, a dark patch under the feet.
    // Panel and floor are created before the character so that they lie behind it.
    ColourBox("Floor", spot, {220, 26}, {0, 0}, {0, 0, 0, 0.3f})->set_sprite(theme::CircleSprite());
    return BuildCharacterView(spot, CharacterSkeleton(assetsFolder));
}

toolkit::UIButton* Button(const char* name, engine::GameObject* parent, engine::Vector2 position,
                          const char* caption,
                          theme::ButtonStyle style = theme::ButtonStyle::Primary) {
    // Size and font are fixed here, so the buttons of both screens match; callers choose the
    // place, caption and style.
    return theme::ThemedButton(name, parent, kButtonSize, position, caption, style, 30);
}

}  // namespace

ChallengeCompleteScreen* BuildChallengeCompleteScreen(engine::GameObject* screensParent,
                                                      const char* assetsFolder) {
    engine::GameObject* go = ScreenObject("ChallengeCompleteScreen", screensParent);
    auto* screen = go->AddComponent<ChallengeCompleteScreen>();
    screen->IsConcurrentWithScreens = false;
    Label("Title", go, {640, 80}, {0, 560}, "Turn complete!", 48);
    screen->_waitingText = "Waiting for your opponent to play";
    screen->_opponentPlayedText = "Your opponent has played!\nContinue to watch the fight";
    // Opens with the waiting text; the other text is kept in the script for when the opponent has
    // played.
    screen->_infoLabel = Label("Info", go, {640, 90}, {0, 470}, screen->_waitingText, 30);
    screen->_playerCharacterController = Fighter("PlayerFighter", go, {-180, 80}, assetsFolder);
    screen->_opponentCharacterController = Fighter("OpponentFighter", go, {180, 80}, assetsFolder);
    // Stands in for the opponent's stage while nobody has taken the seat.
    engine::GameObject* mystery =
        Centered("RandomOpponent", go, kStageSize, {180, 80 + kStageRise})->gameObject();
    auto* mysteryPanel = mystery->AddComponent<toolkit::Image>();
    mysteryPanel->set_color(theme::colour::kSurface);
    theme::Round(mysteryPanel, theme::corner::kLarge);
    Label("Mark", mystery, kStageSize, {0, 0}, "?", 120)->set_color(theme::colour::kTextMuted);
    screen->_randomOpponentImage = mystery;
    screen->_playerUIItem = UserItem("Player", go, {-180, -260});
    screen->_opponentUIItem = UserItem("Opponent", go, {180, -260});
    // Takes the same place as the opponent's item, so the two overlap whenever both are active.
    screen->_randomOpponentUIItem = UserItem("RandomOpponentItem", go, {180, -260});
    screen->_randomOpponentUIItem->nameLabel->set_text("Random opponent");
    screen->_randomOpponentUIItem->avatarImage->set_texture(pictures::RandomPlayer());
    // Replaces the default set by UserItem as well as the texture; otherwise falling back to the
    // default would bring the ordinary avatar back.
    screen->_randomOpponentUIItem->defaultAvatar = pictures::RandomPlayer();
    Button("Continue", go, {0, -520}, "Continue")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeCompleteScreen::Continue);
    return screen;
}

ChallengeResultScreen* BuildChallengeResultScreen(engine::GameObject* screensParent,
                                                  const char* assetsFolder) {
    engine::GameObject* go = ScreenObject("ChallengeResultScreen", screensParent);
    go->SetActive(false);  // the labels' designed texts are read when the screen is created
    auto* screen = go->AddComponent<ChallengeResultScreen>();
    screen->IsConcurrentWithScreens = false;
    // The coins of a video watched for them arrive by push while the result
    // is still on screen.
    screen->IsConcurrentWithNotificationsPopups = true;
    // Goes with the flag above: rewarded messages are the kind named as suitable while this screen
    // is up.
    screen->SuitableMessagesPopup = MessageData::MessageType::Rewarded;
    screen->_resultLabel = Label("Result", go, {640, 90}, {0, 580}, "", 56);
    screen->_scoreLabel = Label("Score", go, {640, 70}, {0, 500}, "", 44);
    screen->_character = Fighter("Character", go, {0, 160}, assetsFolder);

    engine::GameObject* prize = Centered("Prize", go, {600, 220}, {0, -170})->gameObject();
    // The prize and the buttons have views of their own, so they can be shown and hidden apart
    // from the screen around them.
    screen->_prizeUiView = FadingView(prize, "ChallengeResult", "Prize", true, kFade);
    screen->_subTitleLabel = Label("Subtitle", prize, {600, 50}, {0, 80}, "", 30);
    // The designed text is a pattern: 50 coins put in place of {0} read "+50". An edit has to keep
    // the placeholder here and in the points label.
    screen->_coinsLabel = Label("Coins", prize, {600, 60}, {0, 20}, "+{0}", 40);
    screen->_pointsLabel = Label("LeaguePoints", prize, {600, 60}, {0, -50}, "League points: +{0}", 34);

    // Three buttons fill the box exactly: 3 * 220 + 2 * 10 = 680. A fourth, or a wider spacing,
    // needs a wider box.
    engine::GameObject* buttons = Centered("Buttons", go, {680, 120}, {0, -480})->gameObject();
    screen->_buttonsUiView = FadingView(buttons, "ChallengeResult", "Buttons", true, kFade);
    // The buttons stand side by side in the middle: a tournament game's
    // result, without rematch and video, leaves Continue alone at the centre.
    auto* row = buttons->AddComponent<toolkit::HorizontalLayoutGroup>();
    row->set_spacing(10);
    row->set_childAlignment(toolkit::TextAnchor::MiddleCenter);
    // The row only positions the buttons; with control and expansion off they keep the size given
    // by Button instead of being stretched to fill the box.
    row->set_childControlWidth(false);
    row->set_childControlHeight(false);
    row->set_childForceExpandWidth(false);
    row->set_childForceExpandHeight(false);
    // The positions passed for these buttons do not matter, as the row sets them; their order of
    // creation decides the order from left to right.
    Button("Continue", buttons, {0, 0}, "Continue")->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeResultScreen::Continue);
    // Rematch and the video button are kept in the script because it may have to take them away;
    // Continue needs no reference.
    screen->_rematchUIButton =
        Button("Rematch", buttons, {0, 0}, "Rematch", theme::ButtonStyle::Secondary);
    screen->_rematchUIButton->OnClick += engine::Delegate<>::Bind(screen, &ChallengeResultScreen::PlayAgain);
    screen->_watchAdUIButton =
        Button("WatchAd", buttons, {0, 0}, "+50 coins", theme::ButtonStyle::Positive);
    screen->_watchAdUIButton->OnClick +=
        engine::Delegate<>::Bind(screen, &ChallengeResultScreen::ShowRewardedVideo);
    go->SetActive(true);
    return screen;
}
