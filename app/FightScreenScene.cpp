/*
 * Lays out the fight replay: a content canvas with the pictures, headers, question, answers, cards
 * and buttons, and above it the picture of the effects camera. Parts that exist for both players
 * are built by one helper each, mirrored by a side of -1 for the left player and 1 for the right.
 * The helpers create hidden or fading views and hand them back, and BuildFightScreen stores them
 * in the screen script, which drives them during the fight. The root is inactive until the wiring
 * is done. The effects texture has to exist before the build, as it is read once.
 */
#include "FightScreenScene.h"

#include <memory>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "match/EffectsManager.h"
#include "match/FightAnswerUIItem.h"
#include "match/FightScreen.h"
#include "match/FightUserUIItem.h"
#include "match/PrefightUserUIItem.h"
#include "match/QuestionController.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"

namespace {

constexpr const char* kCategory = "Fight";
constexpr float kScreenFade = 0.3f;
constexpr float kViewFade = 0.25f;
constexpr float kSlideSeconds = 0.35f;
constexpr engine::Color kScreenColour{0.08f, 0.06f, 0.14f, 1};
constexpr engine::Color kPanelColour{0.1f, 0.12f, 0.24f, 0.92f};
constexpr engine::Color kBarBackColour{0.2f, 0.22f, 0.34f, 1};
constexpr engine::Color kPlayerColour{0.3f, 0.62f, 0.96f, 1};
constexpr engine::Color kOpponentColour{0.96f, 0.4f, 0.34f, 1};
// Used for the correct answer panel as well as the sprite of a correct bubble, so the two stay the
// same green.
constexpr engine::Color kCorrectColour{0.3f, 0.74f, 0.38f, 1};
constexpr engine::Color kIncorrectColour{0.84f, 0.26f, 0.3f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.72f, 0.16f, 1};
// White leaves the avatar's picture untinted.
constexpr engine::Color kAvatarColour{1, 1, 1, 1};
constexpr engine::Color kDimColour{0, 0, 0, 0.6f};

// From top to bottom the parts keep clear of each other: buttons 565 to 635, headers 445 to 555,
// turn indicator 378 to 442, question panel 155 to 345. Moving or enlarging one means checking its
// neighbours.
constexpr engine::Vector2 kHeaderSize{330, 110};
constexpr float kHeaderY = 500;
constexpr float kTurnY = 410;
constexpr engine::Vector2 kPanelSize{640, 190};
constexpr float kPanelY = 250;
constexpr engine::Vector2 kBubbleSize{330, 130};
constexpr float kBubbleY = -360;
constexpr engine::Vector2 kCardSize{300, 120};
constexpr float kCardY = -110;
constexpr float kButtonY = 600;

// A view that slides in from a screen edge and out again, hidden at first.
toolkit::UIView* SlidingView(engine::GameObject* go, const char* name,
                             toolkit::ViewAnimation::Direction from) {
    // One animation serves both ways, so a view leaves by the edge it came from; move and fade
    // last equally long and end together.
    toolkit::ViewAnimation slide;
    slide.move.enabled = true;
    slide.move.direction = from;
    slide.move.duration = kSlideSeconds;
    slide.fade.enabled = true;
    slide.fade.duration = kSlideSeconds;
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory(kCategory);
    view->set_viewName(name);
    view->set_showAnimation(slide);
    view->set_hideAnimation(slide);
    view->SetHiddenWithoutNotify();
    return view;
}

toolkit::RawImage* Avatar(engine::GameObject* parent, engine::Vector2 position) {
    auto* avatar = Centered("Avatar", parent, {80, 80}, position)
                       ->gameObject()
                       ->AddComponent<toolkit::RawImage>();
    avatar->set_color(kAvatarColour);
    avatar->set_raycastTarget(false);
    // A placeholder until the player's own picture is set.
    avatar->set_texture(pictures::DefaultAvatar());
    return avatar;
}

// A panel of the colour with the theme's rounded corners.
toolkit::Image* RoundedBox(const char* name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 position, engine::Color colour,
                           float radius = theme::corner::kMedium) {
    return theme::Panel(name, parent, size, position, colour, radius);
}

// A player's header: avatar, name and the count of correct answers over a bar.
FightUserUIItem* Header(const char* name, engine::GameObject* parent, float side,
                        engine::Color colour, toolkit::UIView*& view) {
    // The side mirrors the layout. For the left player the panel is centred at -185 and spans -350
    // to -20; its avatar sits at 115, next to the middle of the screen, and the texts at -40,
    // towards the outer edge.
    toolkit::Image* panel =
        RoundedBox(name, parent, kHeaderSize, {side * 185, kHeaderY}, kPanelColour);
    engine::GameObject* go = panel->gameObject();
    auto* header = go->AddComponent<FightUserUIItem>();
    header->avatarImage = Avatar(go, {-side * 115, 0});
    header->defaultAvatar = pictures::DefaultAvatar();
    // The name is aligned to the outer edge of its side. The label spans 220 around 40, so it
    // stops 5 short of the avatar's box.
    header->nameLabel = OneLine(
        Label("Name", go, {220, 40}, {side * 40, 28}, "", 26,
              side < 0 ? toolkit::TextAnchor::MiddleLeft : toolkit::TextAnchor::MiddleRight));
    // Same size and place as the bar created after it, so it shows as the part not yet filled; a
    // radius of 8 is half the height and rounds the ends.
    RoundedBox("BarBack", go, {220, 16}, {side * 40, -6}, kBarBackColour, 8);
    toolkit::Image* bar = ColourBox("Bar", go, {220, 16}, {side * 40, -6}, colour);
    bar->set_type(toolkit::Image::Type::Filled);
    bar->set_fillMethod(toolkit::Image::FillMethod::Horizontal);
    // Opposite origins mirror the two bars, as the names are mirrored.
    bar->set_fillOrigin(side < 0 ? 0 : 1);
    toolkit::Text* count = Label("Count", go, {220, 32}, {side * 40, -34}, "", 22);
    auto* progressor = go->AddComponent<toolkit::UIProgressor>();
    progressor->set_animationDuration(0.4f);
    // Bar and number are targets of one progressor, so a single value moves both and they cannot
    // disagree.
    progressor->AddTarget(bar);
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{count});
    header->_progressor = progressor;
    header->_progressorText = count;
    // Returned through the parameter, because the header item itself gets no reference to its
    // view.
    view = SlidingView(go, name, toolkit::ViewAnimation::Direction::Top);
    return header;
}

toolkit::UIProgressor* TurnIndicator(engine::GameObject* parent, toolkit::UIView*& view) {
    toolkit::Image* panel =
        RoundedBox("TurnIndicator", parent, {300, 64}, {0, kTurnY}, kPanelColour);
    engine::GameObject* go = panel->gameObject();
    toolkit::Image* bar = ColourBox("Bar", go, {260, 10}, {0, -20}, kButtonColour);
    bar->set_type(toolkit::Image::Type::Filled);
    bar->set_fillMethod(toolkit::Image::FillMethod::Horizontal);
    toolkit::Text* label = Label("Turn", go, {280, 36}, {0, 8}, "", 26);
    auto* progressor = go->AddComponent<toolkit::UIProgressor>();
    // The maximum is both the full bar and the second number of the text: a value of 3 fills 3/7
    // and reads "Question 3 of 7". A fight with another number of questions needs another maximum.
    progressor->SetMax(7);
    progressor->AddTarget(bar);
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{label, "Question ", "{0} of {1}"});
    view = SlidingView(go, "TurnIndicator", toolkit::ViewAnimation::Direction::Top);
    return progressor;
}

QuestionController* QuestionPanel(engine::GameObject* parent) {
    toolkit::Image* panel =
        RoundedBox("Question", parent, kPanelSize, {0, kPanelY}, kPanelColour, theme::corner::kLarge);
    engine::GameObject* go = panel->gameObject();
    auto* question = go->AddComponent<QuestionController>();
    // The text box is 600 by 160, leaving 20 free at the sides and 15 above and below; longer
    // questions have to fit in that.
    question->_questionLabel =
        Label("Text", go, {kPanelSize.x - 40, kPanelSize.y - 30}, {0, 0}, "", 32);
    question->_uiView = FadingView(go, kCategory, "Question", true, kViewFade);
    return question;
}

toolkit::UIView* CorrectAnswerPanel(engine::GameObject* parent, toolkit::Text*& answer) {
    // Has the size and place of the question panel and is created after it, so it covers the
    // question when shown.
    toolkit::Image* panel =
        RoundedBox("CorrectAnswer", parent, kPanelSize, {0, kPanelY}, kCorrectColour,
                   theme::corner::kLarge);
    engine::GameObject* go = panel->gameObject();
    Label("Caption", go, {kPanelSize.x - 40, 40}, {0, 55}, "Correct answer", 26);
    // The caption ends at 35 and the answer's box, 110 high around -20, begins there, so the two
    // meet without overlapping. The label goes back to the caller, which stores it in the screen.
    answer = Label("Answer", go, {kPanelSize.x - 40, 110}, {0, -20}, "", 34);
    return FadingView(go, kCategory, "CorrectAnswer", true, kViewFade);
}

// One player's answer bubble under that player's fighter.
FightAnswerUIItem* AnswerBubble(const char* name, engine::GameObject* parent, float side,
                                const toolkit::SpritePtr& correct,
                                const toolkit::SpritePtr& incorrect) {
    // White, since the image's colour tints the sprite: the sprites bring their own green or red.
    toolkit::Image* background =
        ColourBox(name, parent, kBubbleSize, {side * 180, kBubbleY}, engine::Color::white());
    // The correct look is just the starting state; both sprites are stored below so that the
    // bubble can change its background for each answer.
    background->set_sprite(correct);
    // Sliced, so the rounded corners are not stretched to the bubble's width.
    background->set_type(toolkit::Image::Type::Sliced);
    engine::GameObject* go = background->gameObject();
    auto* bubble = go->AddComponent<FightAnswerUIItem>();
    bubble->_bgImage = background;
    bubble->_correctSprite = correct;
    bubble->_incorrectSprite = incorrect;
    bubble->_answerText = Label("Answer", go, {kBubbleSize.x - 30, 70}, {0, 18}, "", 28);
    // The time lies under the answer: its box spans -57 to -23 and the answer's -17 to 53, inside
    // the bubble's half height of 65.
    bubble->_timerText = Label("Time", go, {kBubbleSize.x - 30, 34}, {0, -40}, "", 22);
    bubble->_uiView = FadingView(go, kCategory, name, true, kViewFade);
    return bubble;
}

// A player's card for the VS opening: name and handle.
PrefightUserUIItem* Card(const char* name, engine::GameObject* parent, float side,
                         engine::Color colour) {
    toolkit::Image* panel = RoundedBox(name, parent, kCardSize, {side * 180, kCardY}, colour);
    engine::GameObject* go = panel->gameObject();
    auto* card = go->AddComponent<PrefightUserUIItem>();
    // Mirrored like the header: the left card has its avatar at 100, towards the opponent, and its
    // texts around -40.
    card->avatarImage = Avatar(go, {-side * 100, 0});
    card->defaultAvatar = pictures::DefaultAvatar();
    card->nameLabel = OneLine(Label("Name", go, {190, 44}, {side * 40, 18}, "", 30));
    card->_usernameText = OneLine(Label("Username", go, {190, 34}, {side * 40, -24}, "", 22));
    // The card comes in from its own player's edge, so the two slide towards each other.
    toolkit::UIView* view = SlidingView(go, name,
                                        side < 0 ? toolkit::ViewAnimation::Direction::Left
                                                 : toolkit::ViewAnimation::Direction::Right);
    // One view fills both fields, so hiding the card through either of them acts on the same view.
    card->_uiView = view;
    card->_hideStartUiView = view;
    return card;
}

engine::GameObject* Button(const char* name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 position, const char* caption, FightScreen* screen,
                           void (FightScreen::*handler)()) {
    toolkit::UIButton* button =
        CaptionButton(name, parent, size, position, caption, kButtonColour, 26);
    // The handler is bound to the raw screen pointer; the buttons live under the screen's own
    // object. The object is returned rather than the button so that callers can switch the whole
    // thing off.
    button->OnClick += engine::Delegate<>::Bind(screen, handler);
    return button->gameObject();
}

// The dimmed panel that stands while a picture of the fight is being shared.
toolkit::UIView* ResumePanel(engine::GameObject* parent, FightScreen* screen) {
    // Stretched over its parent, so the dim colour covers the entire content and not just the area
    // behind the text.
    engine::GameObject* go = Stretched("Resume", parent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kDimColour);
    Label("Paused", go, {600, 80}, {0, 90}, "Paused", 44);
    Button("ResumeButton", go, {260, 90}, {0, -40}, "Resume", screen,
           &FightScreen::ResumeAfterShare);
    return FadingView(go, kCategory, "Resume", true, kViewFade);
}

}  // namespace

// Creation order matters throughout: later children are drawn over earlier ones, from the
// background up to the effects.
FightScreen* BuildFightScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = Stretched("FightScreen", screensParent)->gameObject();
    // References are set before anything wakes, as the editor would.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kScreenColour);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("FightScreen");
    view->set_showAnimation(FadeAnimation(kScreenFade));
    view->set_hideAnimation(FadeAnimation(kScreenFade));
    // Activating the root at the end therefore does not put the fight on screen; it waits hidden
    // until it is shown.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<FightScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->_winAudio = {"Music", "Fight Win"};
    screen->_lossAudio = {"Music", "Fight Loss"};

    // The content has an object and a canvas of its own, apart from the effects picture, so it can
    // be handled without touching the effects.
    engine::GameObject* content = Stretched("Content", go)->gameObject();
    screen->_contentCanvas = content->AddComponent<toolkit::Canvas>();
    auto* background =
        Stretched("Background", content)->gameObject()->AddComponent<toolkit::RawImage>();
    background->set_raycastTarget(false);
    // Neither this image nor the characters' one gets a texture here; both are stored for the
    // script to fill.
    screen->_bgImage = background;
    auto* characters =
        Stretched("Characters", content)->gameObject()->AddComponent<toolkit::RawImage>();
    characters->set_raycastTarget(false);
    screen->_characterRawImage = characters;

    // The variable is reused for both headers, so it must be stored after the first call, before
    // the second one overwrites it.
    toolkit::UIView* headerView = nullptr;
    screen->_playerUiItem = Header("PlayerHeader", content, -1, kPlayerColour, headerView);
    screen->_playerItemUiView = headerView;
    screen->_opponentUiItem = Header("OpponentHeader", content, 1, kOpponentColour, headerView);
    screen->_opponentItemUiView = headerView;
    toolkit::UIView* turnView = nullptr;
    screen->_turnProgressor = TurnIndicator(content, turnView);
    screen->_turnProgressorUiView = turnView;

    screen->_questionController = QuestionPanel(content);
    toolkit::Text* correctAnswer = nullptr;
    screen->_correctAnswerUiView = CorrectAnswerPanel(content, correctAnswer);
    screen->_correctAnswerText = correctAnswer;
    // Made once and shared by both players' bubbles.
    const toolkit::SpritePtr correct =
        theme::ColouredRoundedSprite(kCorrectColour, theme::corner::kMedium);
    const toolkit::SpritePtr incorrect =
        theme::ColouredRoundedSprite(kIncorrectColour, theme::corner::kMedium);
    screen->_playerFightAnswer = AnswerBubble("PlayerAnswer", content, -1, correct, incorrect);
    screen->_opponentFightAnswer = AnswerBubble("OpponentAnswer", content, 1, correct, incorrect);

    screen->_playerPrefightUserUiItem = Card("PlayerCard", content, -1, kPlayerColour);
    screen->_opponentPrefightUserUiItem = Card("OpponentCard", content, 1, kOpponentColour);

    // Both buttons wait for the fight to begin.
    screen->_closeButton =
        Button("Close", content, {70, 70}, {315, kButtonY}, "X", screen, &FightScreen::Close);
    screen->_snapshotButton =
        Button("Share", content, {120, 70}, {-290, kButtonY}, "Share", screen, &FightScreen::Share);
    // Their own active flags stay off when the root is activated below, so they appear only once
    // switched on themselves.
    screen->_closeButton->SetActive(false);
    screen->_snapshotButton->SetActive(false);
    // Built last in the content, so that it dims the buttons along with the rest.
    screen->_resumeUiView = ResumePanel(content, screen);

    // The VS opening, the announcements and the outros are drawn by the
    // effects camera; they show over the fight.
    auto* effects = Stretched("Effects", go)->gameObject()->AddComponent<toolkit::RawImage>();
    // Reads the static texture at this moment. If the effects are built afterwards, nothing here
    // picks their texture up and the image stays disabled.
    effects->set_texture(EffectsManager::EffectsTexture);
    // The image spans the entire screen; as a raycast target it would take the touches meant for
    // the buttons beneath.
    effects->set_raycastTarget(false);
    effects->set_enabled(EffectsManager::EffectsTexture != nullptr);

    go->SetActive(true);
    return screen;
}
