/*
 * Builds the tournament screen's object tree in code and hands each part to the scripts that will
 * fill it. BuildTournamentScreen makes the screen, its view and an outer scroll, then lets one
 * helper fill the scrolled content with the header, another add the leaderboard, and a third put
 * the fixed footer on the screen itself. The pieces share nothing but the TournamentScreen
 * pointer, whose fields each helper sets. List rows are not made here: the scroll adapter gets
 * ListRow as a template function. Rows and top cards get their labels from the same FillPlace, so
 * both offer the same fields to their scripts.
 */
#include "TournamentScreenScene.h"

#include <memory>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "TopicScreensScene.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "game/TopicUIItem.h"
#include "social/TournamentScreen.h"
#include "social/TournamentScrollAdapter.h"
#include "social/TournamentTopUserUIItem.h"
#include "social/TournamentUserUIItem.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kFade = 0.25f;
// Sets both the row's rectangle in ListRow and the adapter's default item size; the two have to
// stay equal or the list would space its rows wrongly.
constexpr float kRowHeight = 110;
constexpr float kRowWidth = 680;
const engine::Color kBackground{0.12f, 0.14f, 0.26f, 1};
const engine::Color kEvenRow{0.20f, 0.23f, 0.38f, 1};
const engine::Color kOddRow{0.16f, 0.19f, 0.32f, 1};
const engine::Color kCard{0.24f, 0.27f, 0.44f, 1};
const engine::Color kGold{1.0f, 0.80f, 0.20f, 1};
const engine::Color kSilver{0.78f, 0.80f, 0.84f, 1};
const engine::Color kBronze{0.80f, 0.50f, 0.25f, 1};
const engine::Color kWatch{0.32f, 0.78f, 0.38f, 1};
const engine::Color kBarTrack{0.35f, 0.38f, 0.52f, 1};

// The text passed in already holds its pattern, such as "{0} coins", and the FormatLabel sits on
// the same object. Callers keep the returned label rather than the text, so that values go in
// through the pattern.
FormatLabel* Formatted(toolkit::Text* text) {
    auto* label = text->gameObject()->AddComponent<FormatLabel>();
    label->label = text;
    return label;
}

// Everything is placed from the width. The avatar's centre is 44 from the left edge and it is 72
// wide, so it covers 8 to 80; the name starts at 90 and ends 10 short of the right edge. With a
// width of 330 the name gets 230. Below a width of 100 the name would have no room.
UserUIItem* User(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject* go = Centered("User", parent, size, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", go, {72, 72}, {-size.x / 2 + 44, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    item->avatarImage->set_texture(pictures::DefaultAvatar());
    // Kept besides the texture set above, so that the item has the picture at hand when a user has
    // none of their own.
    item->defaultAvatar = pictures::DefaultAvatar();
    item->nameLabel =
        Label("Name", go, {size.x - 100, 40}, {40, 0}, "", 26, toolkit::TextAnchor::MiddleLeft);
    item->nameLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    item->CanAnimate = false;
    return item;
}

// The labels every leaderboard place shows, on its background.
void FillPlace(TournamentUserUIItem* item, engine::GameObject* go, engine::Vector2 size,
               bool card) {
    // The background goes on the item's own object, not on a child, so the labels made below are
    // drawn over it.
    auto* bg = go->AddComponent<toolkit::Image>();
    bg->set_raycastTarget(false);
    theme::Round(bg, card ? theme::corner::kMedium : theme::corner::kSmall);
    item->_bgImage = bg;
    // A card gets one colour for both cases, so its place being odd or even makes no difference;
    // rows alternate between two.
    item->_evenBgColor = card ? kCard : kEvenRow;
    item->_oddBgColor = card ? kCard : kOddRow;
    const float top = size.y / 2;
    // A card stacks its parts. At 210 by 300 the rank is centred at 120, the user at 20, the
    // points at -50 and the reward at -120, the last two 36 high, so nothing meets the card's
    // edges.
    if (card) {
        item->_rankText = Label("Rank", go, {size.x, 40}, {0, top - 30}, "", 30);
        item->_userUiItem = User(go, {size.x, 80}, {0, 20});
        item->_pointsText = Label("Points", go, {size.x, 36}, {0, -50}, "", 26);
        item->_rewardText =
            Formatted(Label("Reward", go, {size.x, 36}, {0, -top + 30}, "{0} coins", 24));
    } else {
        // A row sets the parts side by side. With the width of 680 the rank is centred at -300,
        // the points cover 70 to 190 and the reward 195 to 335, which leaves 5 to the row's right
        // edge. The user's and the points' places are fixed numbers, so a change of kRowWidth
        // needs them checked too.
        item->_rankText = Label("Rank", go, {70, 40}, {-size.x / 2 + 40, 0}, "", 30);
        item->_userUiItem = User(go, {330, size.y}, {-130, 0});
        item->_pointsText = Label("Points", go, {120, 40}, {130, 0}, "", 26);
        item->_rewardText =
            Formatted(Label("Reward", go, {140, 40}, {size.x / 2 - 75, 0}, "{0} coins", 24));
    }
}

// Template for the places list: it makes an empty row under the given parent, and the texts stay
// blank or show their patterns until the row's script is given a user.
engine::GameObject* ListRow(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("TournamentUser", parent);
    rt->set_sizeDelta({kRowWidth, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    FillPlace(row->AddComponent<TournamentUserUIItem>(), row, {kRowWidth, kRowHeight}, false);
    return row;
}

// Builds one of the three top cards. All three come out alike, gold frame and first medal
// included; the card is given the colours, sprites and strips of every place, so its script can
// turn it into the one it needs.
TournamentTopUserUIItem* TopCard(const char* name, engine::GameObject* parent,
                                 engine::Vector2 position) {
    const engine::Vector2 size{210, 300};
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    // A frame round the card in its place's colour: only its outline is
    // drawn, so the card's own background shows inside it.
    toolkit::Image* border = ColourBox("Border", go, {size.x + 8, size.y + 8}, {0, 0}, kGold);
    // The box reaches 4 beyond the card on each side, so the outline's corner radius is 4 larger
    // as well; that keeps its curve parallel to the card's. Sliced drawing then keeps the corners
    // from stretching with the box.
    border->set_sprite(theme::RoundedOutlineSprite(theme::corner::kMedium + 4, 4));
    border->set_type(toolkit::Image::Type::Sliced);
    auto* card = go->AddComponent<TournamentTopUserUIItem>();
    // The component has to exist before this call, which fills the fields it shares with the list
    // rows.
    FillPlace(card, go, size, true);
    card->_borderImage = border;
    // Centred 20 in from the top right corner and 56 wide, so the medal hangs 8 over the card's
    // edge on both sides of that corner.
    card->_placeIconImage = ColourBox("PlaceIcon", go, {56, 56}, {size.x / 2 - 20, size.y / 2 - 20},
                                      engine::Color::white());
    pictures::Show(card->_placeIconImage.get(), pictures::Medal(1));
    card->_firstBorderColor = kGold;
    card->_secondBorderColor = kSilver;
    card->_thirdBorderColor = kBronze;
    // The place's strip along the card's foot, clear of its round corners.
    const engine::Vector2 strip{size.x - 2 * theme::corner::kMedium, 10};
    // For a card 300 high this is -141; the strip is 10 high and so ends 4 above the card's bottom
    // edge.
    const engine::Vector2 foot{0, -size.y / 2 + 9};
    // The three strips have the same size and spot and differ just in colour and name, so showing
    // a place means having one of them active.
    auto placeStrip = [&](const char* place, engine::Color colour) {
        toolkit::Image* image = ColourBox(place, go, strip, foot, colour);
        theme::Round(image, theme::corner::kSmall / 2);
        return image->gameObject();
    };
    card->_firstContainer = placeStrip("First", kGold);
    card->_secondContainer = placeStrip("Second", kSilver);
    card->_thirdContainer = placeStrip("Third", kBronze);
    card->_firstPlaceSprite = pictures::Medal(1);
    card->_secondPlaceSprite = pictures::Medal(2);
    card->_thirdPlaceSprite = pictures::Medal(3);
    return card;
}

// The click calls the handler on this very screen object, so the screen has to outlive the
// button's clicks. The button is returned so that it can be made, bound and stored in one
// statement.
template <typename Handler>
toolkit::UIButton* Bound(toolkit::UIButton* button, TournamentScreen* screen, Handler handler) {
    button->OnClick += engine::Delegate<>::Bind(screen, handler);
    return button;
}

// Topic, countdown, trophy and the games played.
void BuildHeader(TournamentScreen* screen, engine::GameObject* content) {
    Label("Title", content, {500, 70}, {0, 1060}, "Tournament", 48);
    // The gold box is the trophy's base and the picture is put on it next; the view that fades it
    // sits on the same object.
    toolkit::Image* trophyImage = ColourBox("Trophy", content, {120, 120}, {-250, 950}, kGold);
    pictures::Show(trophyImage, pictures::Trophy());
    engine::GameObject* trophy = trophyImage->gameObject();
    screen->_trophyUIView = FadingView(trophy, "Tournament", "Trophy", true, kFade);
    // The topic's tile, small; its holder shrinks it so that the tile keeps
    // its own scale for its pulse.
    toolkit::RectTransform* holder = Centered("Topic", content, {200, 250}, {0, 940});
    // Makes the 200 by 250 holder appear as 120 by 150.
    holder->set_localScale({0.6f, 0.6f, 1});
    screen->_topicUIItem = BuildTopicTile(holder->gameObject())->GetComponent<TopicUIItem>();
    // Here the tile only shows which topic is played, so taps on it are switched off. The check
    // covers a tile built without a button.
    if (screen->_topicUIItem->_button)
        screen->_topicUIItem->_button->set_interactable(false);
    engine::GameObject* timer = Centered("Timer", content, {220, 60}, {230, 950})->gameObject();
    screen->_timerUIView = FadingView(timer, "Tournament", "Timer", true, kFade);
    // The view and the timer share one object, so fading the view takes the countdown with it. Two
    // days and three hours read as 51 hours.
    auto* countdown = timer->AddComponent<DateTimeTimer>();
    countdown->label = Label("Countdown", timer, {220, 60}, {0, 0}, "", 30);
    // A tournament runs for days: they count as hours rather than vanish.
    countdown->foldDaysIntoHours = true;
    screen->_timer = countdown;
    screen->_progressLabel = Formatted(Label("Progress", content, {600, 44}, {0, 850}, "{0}", 28));
    toolkit::Image* track = ColourBox("ProgressBar", content, {560, 24}, {0, 805}, kBarTrack);
    // Half of the bar's height of 24, which makes the ends full half circles.
    theme::Round(track, 12);
    // The same size as the track and centred in it, so a full bar covers the track exactly.
    toolkit::Image* fill = ColourBox("Fill", track->gameObject(), {560, 24}, {0, 0}, kWatch);
    theme::RoundFilledBar(fill, {560, 24});
    // A bar: it grows from the left end, not round the middle.
    fill->set_fillMethod(toolkit::Image::FillMethod::Horizontal);
    auto* progressor = track->gameObject()->AddComponent<toolkit::UIProgressor>();
    progressor->AddTarget(fill);
    // The progress counts games, so the value moves in whole steps.
    progressor->set_wholeNumbers(true);
    screen->_progressor = progressor;
}

// The three top cards and the list of further places.
void BuildLeaderboard(TournamentScreen* screen, engine::GameObject* content) {
    // The heading's object is kept with the cards' one, so that the screen can show or hide both
    // together.
    engine::GameObject* heading =
        Label("LeaderboardTitle", content, {600, 50}, {0, 740}, "Leaderboard", 36)->gameObject();
    engine::GameObject* cards = Centered("TopCards", content, {700, 320}, {0, 560})->gameObject();
    // The index is the place less one: 0 is the first, 1 the second, 2 the third. On screen the
    // order is second, first, third, with the first 20 higher. Cards are 210 wide and 230 apart,
    // which leaves gaps of 20 before the frames.
    screen->_topUserUIItems[0] = TopCard("FirstCard", cards, {0, 10});
    screen->_topUserUIItems[1] = TopCard("SecondCard", cards, {-230, -10});
    screen->_topUserUIItems[2] = TopCard("ThirdCard", cards, {230, -10});
    screen->_leaderboardObjects = {heading, cards};
    auto* cardsLayout = cards->AddComponent<toolkit::HorizontalLayoutGroup>();
    // The cards are placed by hand above. An active layout group would move them, so it starts
    // switched off and the screen keeps a pointer to it.
    cardsLayout->set_enabled(false);
    screen->_layoutGroups = {cardsLayout};

    // A list with its own scroll inside the scrolled content. It covers 380 down to -620, which
    // starts 16 below the frames of the outer two cards.
    toolkit::RectTransform* viewport =
        VerticalScrollView("Places", content, {kRowWidth, 1000}, {0, -120});
    auto* list = viewport->gameObject()->AddComponent<TournamentScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    list->rowTemplate = ListRow;
    screen->_leaderboardScrollAdapter = list;
}

// The player's row and the entry and back buttons, over the scroll.
void BuildFooter(TournamentScreen* screen, engine::GameObject* go) {
    // Covers -385 to -515, while the scroll's viewport ends at -440, so the bar lies over the
    // lowest 55 of it. That works because the footer is built after the scroll and so is drawn
    // later.
    engine::GameObject* bar =
        ColourBox("PlayerBar", go, {720, 130}, {0, -450}, kCard)->gameObject();
    screen->_userUiItem = User(bar, {300, 110}, {-190, 0});
    // The pattern takes two values with no space between them, so the caller has to supply both.
    auto* rank = Formatted(Label("Rank", bar, {120, 44}, {40, 20}, "{0}{1}", 32));
    screen->_playerRankLabel = rank;
    screen->_pointsLabel = Label("Points", bar, {120, 36}, {40, -26}, "0", 24);
    screen->_rewardLabel = Formatted(Label("Reward", bar, {180, 44}, {240, 0}, "{0} coins", 28));

    screen->_payAndPlayButton = Bound(
        theme::ThemedButton("PayAndPlayButton", go, {300, 100}, {-170, -575}, "Play\n50 coins",
                            theme::ButtonStyle::Primary),
        screen, &TournamentScreen::PayAndPlay);
    screen->_watchAndPlayButton = Bound(
        theme::ThemedButton("WatchAndPlayButton", go, {300, 100}, {170, -575}, "Watch\n& play",
                            theme::ButtonStyle::Positive),
        screen, &TournamentScreen::WatchAndPlay);
    Bound(theme::ThemedButton("BackButton", go, {140, 70}, {-280, 600}, "Back",
                              theme::ButtonStyle::Quiet),
          screen, &TournamentScreen::Back);
    screen->_coinsIcon = pictures::Coin();
}

}  // namespace

// Wires the view first, then the screen script, then the contents. The caller gets a screen that
// starts hidden and whose fields are all set.
TournamentScreen* BuildTournamentScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = Stretched("TournamentScreen", screensParent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("TournamentScreen");
    view->set_showAnimation(FadeAnimation(kFade));
    view->set_hideAnimation(FadeAnimation(kFade));
    // Puts the view in its hidden state without raising its events, so nothing reacts to a hide
    // that the player never saw.
    view->SetHiddenWithoutNotify();
    auto* screen = go->AddComponent<TournamentScreen>();
    screen->IsConcurrentWithScreens = false;

    toolkit::RectTransform* viewport = VerticalScrollView("Scroll", go, {720, 1000}, {0, 60});
    auto* scroll = viewport->gameObject()->GetComponent<toolkit::ScrollRect>();
    // The height is fixed at 2300, so the content spans 1150 to -1150 and the positions in the
    // header and leaderboard count from its middle. Parts added beyond that range could not be
    // scrolled to.
    toolkit::RectTransform* content =
        Centered("Content", viewport->gameObject(), {720, 2300}, {0, 0});
    scroll->set_content(content);
    auto* fitter = content->gameObject()->AddComponent<toolkit::ContentSizeFitter>();
    // Left off so that it does not replace the fixed height with one worked out from the children;
    // the screen holds it with its other layout parts.
    fitter->set_enabled(false);
    screen->_fitters = {fitter};
    screen->_screenScroll = scroll;

    BuildHeader(screen, content->gameObject());
    BuildLeaderboard(screen, content->gameObject());
    // Has to come after the scroll is made, or the scroll would be drawn over the player's bar.
    BuildFooter(screen, go);
    return screen;
}
