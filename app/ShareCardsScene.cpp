/*
 * Builds five share cards in code. DecorateSharePopups attaches four of them to their popup
 * templates, and the tournament reward card is wired straight onto a popup the caller hands over.
 * Each wire function draws a face, fills the card with labels, players and tiles, stores those
 * parts in the card script's fields and binds the buttons. The face is both the card's background
 * and the rectangle its picture is taken of, so whatever belongs in the picture has to lie within
 * it. BindButtons replaces the list of hidden objects, so additions to that list must come after
 * it.
 */
#include "ShareCardsScene.h"

#include <string>

#include "MessagePopupsScene.h"
#include "SceneLayout.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "social/ChallengeSharePopup.h"
#include "social/GeneralStatsSharePopup.h"
#include "social/RankingViewItem.h"
#include "social/TopicGeneralStatsSharePopup.h"
#include "social/TopicStatsSharePopup.h"
#include "social/TopicsPodium.h"
#include "social/TournamentRewardPopup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/UserUIItem.h"

namespace {

using namespace statistics_layout;

constexpr engine::Vector2 kCardSize{600, 740};
constexpr float kCardY = 55;
const engine::Color kCardColour{0.16f, 0.19f, 0.36f, 1};
// The width of a place on the podium of the topic's board card.
constexpr float kPlaceWidth = 190;

engine::GameObject* Container(toolkit::UIPopup* popup) {
    return popup->container() != nullptr ? popup->container()->gameObject() : popup->gameObject();
}

// The card's foot: the app's name at its left, the date (two lines) at its
// right, each kept to its side so that neither crowds the other.
constexpr float kFootMargin = 24;
constexpr float kFootHeight = 50;
constexpr engine::Vector2 kFootPart{220, kFootHeight};

// Gives the centre of a foot part, with side -1 for the left and 1 for the right. On a 600 by 740
// face the left part lands at x = -(300 - 24 - 110) = -166 and y = -370 + 12 + 25 = -333. The
// right one mirrors it at 166, so the two 220-wide parts leave 112 units free between them.
engine::Vector2 FootPlace(engine::GameObject* face, float side) {
    const engine::Vector2 size = toolkit::RectTransform::Of(face)->sizeDelta();
    return {side * (size.x / 2 - kFootMargin - kFootPart.x / 2),
            -size.y / 2 + kFootMargin / 2 + kFootHeight / 2};
}

// The picture's area, drawn as the card's face, with the app's name at the
// foot so a shared picture says where it came from.
engine::GameObject* Face(toolkit::UIPopup* popup, engine::Vector2 size, float y) {
    toolkit::Image* face = Box("Card", Container(popup), size, {0, y}, kCardColour);
    Label("Brand", face->gameObject(), kFootPart, FootPlace(face->gameObject(), -1), "Quiz Fight",
          20, toolkit::TextAnchor::MiddleLeft);
    return face->gameObject();
}

toolkit::Text* FootDate(engine::GameObject* face) {
    return Label("Date", face, kFootPart, FootPlace(face, 1), "", 18,
                 toolkit::TextAnchor::MiddleRight);
}

// Binds the template's two buttons and keeps their row out of the picture.
template <typename Card, typename Base>
void BindButtons(toolkit::UIPopup* popup, Card* card, ShareCapture& capture,
                 engine::GameObject* face, const char* secondButton, void (Base::*second)()) {
    // Bind is given an object and a method of the same class. Base is deduced from the handler, so
    // for a method the card inherits it is the class that declares it.
    Base* target = card;
    if (toolkit::UIButton* share = popup->GetButton("share"))
        share->OnClick += engine::Delegate<>::Bind(target, &Base::Share);
    if (toolkit::UIButton* other = popup->GetButton(secondButton))
        other->OnClick += engine::Delegate<>::Bind(target, second);
    capture._screenshotAreaRT = toolkit::RectTransform::Of(face);
    // The assignment below replaces the whole list with one entry, the parent of the first button.
    // front() needs a button to exist, so a popup without any leaves the list as it was.
    if (!popup->buttons().empty())
        capture._gameObjectsToHideForScreenshot = {
            popup->buttons().front()->gameObject()->parent()};
}

// Runs wire on the popup with its tree inactive, so the card wakes wired.
template <typename Card>
void Decorate(const char* templateName, void (*wire)(toolkit::UIPopup*, Card*)) {
    // The lambda copies the wire pointer, so it stays usable after Decorate has returned. The
    // script is added first and then handed to wire, which fills its fields.
    AttachPopupScript(templateName, [wire](toolkit::UIPopup* popup) {
        wire(popup, popup->gameObject()->AddComponent<Card>());
    });
}

// Sets the two players out as mirrored columns at x -170 and 170, each score 130 units below its
// player. The scores and the date start empty, while the message label starts with its {0} and {1}
// pattern.
void WireChallengeCard(toolkit::UIPopup* popup, ChallengeSharePopup* card) {
    engine::GameObject* face = Face(popup, kCardSize, kCardY);
    Label("Title", face, {560, 60}, {0, 320}, "Victory!", 48);
    card->_playerUiItem = UserItem("Player", face, {-170, 150}, 140, false);
    Label("Versus", face, {80, 60}, {0, 170}, "vs", 36);
    card->_opponentUiItem = UserItem("Opponent", face, {170, 150}, 140, false);
    card->_playerScoreLabel = Label("PlayerScore", face, {200, 60}, {-170, 20}, "", 44);
    card->_opponentScoreLabel = Label("OpponentScore", face, {200, 60}, {170, 20}, "", 44);
    engine::GameObject* tileSpot = Centered("TopicSpot", face, {200, 250}, {0, -75})->gameObject();
    card->_topicUiItem = Tile("Topic", tileSpot, {0, 0}, 140);
    // Two lines for long names.
    card->_messageLabel = Label("Message", face, {560, 70}, {0, -205}, "I beat {0} at {1}!", 28);
    card->_dateLabel = FootDate(face);
    BindButtons(popup, card, card->capture, face, "close", &ChallengeSharePopup::Continue);

    // The never-show-again switch, kept out of the picture with the buttons,
    // on a row of its own above the foot.
    engine::GameObject* never =
        Centered("NeverShowAgain", face, {260, 44}, {-140, -275})->gameObject();
    engine::GameObject* box = Centered("Toggle", never, {36, 36}, {-110, 0})->gameObject();
    box->AddComponent<toolkit::Image>()->set_color(theme::colour::kQuiet);
    auto* toggle = box->AddComponent<toolkit::Toggle>();
    toolkit::Image* check = Box("Check", box, {22, 22}, {0, 0}, theme::colour::kGold);
    toggle->set_graphic(check);
    toggle->onValueChanged +=
        engine::Delegate<bool>::Bind(card, &ChallengeSharePopup::TogglePopupVisibility);
    Label("Caption", never, {210, 44}, {22, 0}, "Don't show again", 20,
          toolkit::TextAnchor::MiddleLeft);
    // Appended after BindButtons, whose assignment would otherwise wipe this entry out and leave
    // the switch in the picture.
    card->capture._gameObjectsToHideForScreenshot.emplace_back(never);
}

void WireTopicCard(toolkit::UIPopup* popup, TopicStatsSharePopup* card) {
    engine::GameObject* face = Face(popup, kCardSize, kCardY);
    card->_playerUiItem = UserItem("Player", face, {-150, 230}, 150, false);
    card->_dateLabel = FootDate(face);
    engine::GameObject* tileSpot =
        Centered("TopicSpot", face, {200, 250}, {150, 210})->gameObject();
    card->_topicUiItem = Tile("Topic", tileSpot, {0, 0}, 160);
    card->_measurementDeviceController = Gauge(face, {0, -20}, 240);
    card->_correctAnswersPercentageLabel =
        Label("Correct", face, {560, 44}, {0, -140}, "{0}% correct answers", 28);
    card->_rankingViewItem = Ranks("Ranks", face, {560, 80}, {0, -240}, false);
    BindButtons(popup, card, card->capture, face, "continue", &TopicStatsSharePopup::Continue);
}

void WireTopicLeaderboardCard(toolkit::UIPopup* popup, TopicGeneralStatsSharePopup* card) {
    engine::GameObject* face = Face(popup, kCardSize, kCardY);
    card->_leagueLabel = Label("League", face, {560, 50}, {0, 320}, "{0} leaderboard", 30);
    card->_dateLabel = FootDate(face);
    engine::GameObject* tileSpot = Centered("TopicSpot", face, {200, 250}, {0, 150})->gameObject();
    card->_topicUiItem = Tile("Topic", tileSpot, {0, 0}, 160);
    // Listed by rank, not from left to right: index 0 is first place in the middle, 30 units
    // higher than second on the left and third on the right. Medals, players and point labels all
    // follow this index, so the lists must stay in step.
    const engine::Vector2 places[] = {{0, -110}, {-200, -140}, {200, -140}};
    const engine::Color medals[] = {theme::colour::kGold, theme::colour::kSilver,
                                    theme::colour::kBronze};
    for (int i = 0; i < 3; ++i) {
        Box("Medal", face, {170, 10}, {places[i].x, places[i].y - 130}, medals[i]);
        UserUIItem* place = UserItem("Player", face, places[i], 110, false);
        // Three names side by side: each keeps to its own place.
        for (toolkit::Text* name : {place->nameLabel.get(), place->usernameLabel.get()}) {
            // Only the width changes. The places are 200 apart and the boxes 190 wide, which
            // leaves 10 units between neighbours.
            toolkit::RectTransform* box = toolkit::RectTransform::Of(name->gameObject());
            box->set_sizeDelta({kPlaceWidth, box->sizeDelta().y});
        }
        card->_playerUiItems.emplace_back(place);
        card->_topPointLabels.emplace_back(
            Label("Points", face, {180, 34}, {places[i].x, places[i].y - 105}, "{0} pts", 22));
    }
    BindButtons(popup, card, card->capture, face, "continue",
                &TopicGeneralStatsSharePopup::Continue);
}

void WireGeneralCard(toolkit::UIPopup* popup, GeneralStatsSharePopup* card) {
    engine::GameObject* face = Face(popup, kCardSize, kCardY);
    card->_playerUiItem = UserItem("Player", face, {0, 230}, 150, false);
    card->_dateLabel = FootDate(face);
    card->_rankingViewItem = Ranks("Ranks", face, {560, 80}, {0, 70}, false);
    engine::GameObject* best = Centered("Podium", face, {560, 290}, {0, -170})->gameObject();
    auto* podium = best->AddComponent<TopicsPodium>();
    // The tiles are listed by rank, though they stand second, first, third from left to right,
    // with the first 20 units higher than the others.
    podium->_topicUiItems = {Tile("First", best, {0, 10}, 130),
                             Tile("Second", best, {-190, -10}, 130),
                             Tile("Third", best, {190, -10}, 130)};
    card->_podium = podium;
    BindButtons(popup, card, card->capture, face, "continue", &GeneralStatsSharePopup::Continue);
}

}  // namespace

// Adds its script itself instead of going through Decorate, so the caller picks the moment.
// Calling it while the popup's tree is inactive lets the script wake with its fields set.
void WireTournamentRewardCard(toolkit::UIPopup* popup) {
    auto* card = popup->gameObject()->AddComponent<TournamentRewardPopup>();
    engine::GameObject* container = Container(popup);
    // The card's face stands behind the template's title and rank.
    engine::GameObject* face = Face(popup, {600, 660}, 40);
    // Face has just added the card as the last child, which would be drawn over the template's
    // labels. The tile and the reward are added later and stay in front.
    face->SetSiblingIndex(0);
    for (std::size_t i = 0; i < popup->labelCount(); ++i)
        popup->GetLabelText(i)->set_color(engine::Color::white());
    // Takes the second label when the template has more than one, otherwise the first. The message
    // and the rank share this label, so a text written through one field replaces the other's.
    card->_messageTMP = popup->labelCount() > 1 ? popup->GetLabelText(1) : popup->GetLabelText(0);
    card->_rankText = card->_messageTMP;
    // The tile and the reward hang from the container, not the face, so their positions count from
    // a point 40 units below the card's centre. They still fall within the card's rectangle and so
    // within the picture.
    engine::GameObject* tileSpot =
        Centered("TopicSpot", container, {200, 250}, {0, -20})->gameObject();
    card->_topicUiItem = Tile("Topic", tileSpot, {0, 0}, 160);
    card->_rewardText = Label("Reward", container, {400, 60}, {0, -200}, "+{0} coins", 40);
    card->_rewardText->set_color(theme::colour::kGold);
    BindButtons(popup, card, card->capture, face, "close", &TournamentRewardPopup::Close);
}

void DecorateSharePopups() {
    Decorate<ChallengeSharePopup>(ChallengeSharePopup::TEMPLATE_NAME, WireChallengeCard);
    Decorate<TopicStatsSharePopup>(TopicStatsSharePopup::TEMPLATE_NAME, WireTopicCard);
    Decorate<TopicGeneralStatsSharePopup>("TopicGeneralStatsSharePopup", WireTopicLeaderboardCard);
    Decorate<GeneralStatsSharePopup>("GeneralStatsSharePopup", WireGeneralCard);
}
