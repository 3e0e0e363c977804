/*
 * Builds the user statistics screen: a fixed header with the user, the character and the main
 * buttons, and below it a scrolled list of topic cards. The list has a header of its own, with
 * league, podium and rival blocks, which a decorator ties to the scroll adapter. Cards are made
 * from TopicCard when the adapter asks for them and send their clicks to their own item, while the
 * header's buttons call the screen. The whole tree is built inactive and switched on last, so its
 * scripts wake with their fields set.
 */
#include "UserStatsScreenScene.h"

#include "CharactersScene.h"
#include "SceneLayout.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "match/CharacterController.h"
#include "social/LeagueRankingController.h"
#include "social/MeanestFriendsController.h"
#include "social/OverallStatsController.h"
#include "social/RankingViewItem.h"
#include "social/TopicStatsUIItem.h"
#include "social/TopicsPodium.h"
#include "social/TopicsStatsScrollAdapter.h"
#include "social/UserStatsScreen.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollContentDecorator.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"
#include "ui/GlowAnimator.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/SimpleLabel.h"
#include "ui/UserUIItem.h"

namespace {

using namespace statistics_layout;

constexpr float kFade = 0.25f;
// Shared by the views of the parts inside the screen; the screen's own view uses "Screens"
// instead, which keeps the two groups apart.
constexpr const char* kCategory = "UserStats";
constexpr float kListWidth = 680;
constexpr float kCardHeight = 300;
constexpr engine::Color kBackground = theme::colour::kBackground;

// Ties the click to the one screen object and returns the button, so the caller can store it in
// the same statement.
template <typename Handler>
toolkit::UIButton* Bound(toolkit::UIButton* button, UserStatsScreen* screen, Handler handler) {
    button->OnClick += engine::Delegate<>::Bind(screen, handler);
    return button;
}

// Binds to the card's item, not to the screen: there are many cards, and a click has to act on the
// topic of the card it was made on.
template <typename Handler>
toolkit::UIButton* CardButton(const char* name, engine::GameObject* card, engine::Vector2 size,
                              engine::Vector2 position, const char* caption, engine::Color colour,
                              TopicStatsUIItem* item, Handler handler) {
    toolkit::UIButton* button = CaptionButton(name, card, size, position, caption, colour, 24);
    button->OnClick += engine::Delegate<>::Bind(item, handler);
    return button;
}

// One topic's card: tile, title, gauge, the correct answers, the topic's ranks
// (each opening that board) and the play, details and share buttons.
engine::GameObject* TopicCard(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("TopicStatsCard", parent);
    rt->set_sizeDelta({kListWidth, kCardHeight});
    engine::GameObject* card = rt->gameObject();
    // Off while it is put together, so that the item's script wakes only when its fields are set;
    // the last step switches it on again.
    card->SetActive(false);
    card->AddComponent<toolkit::Image>()->set_color(theme::colour::kSurfaceRaised);
    // The card's background takes no taps; its buttons handle their own.
    card->GetComponent<toolkit::Image>()->set_raycastTarget(false);
    auto* item = card->AddComponent<TopicStatsUIItem>();
    item->_topicUiItem = Tile("Tile", card, {-235, 20}, 170, false);
    item->_topicTitleLabel = Label("Title", card, {440, 40}, {100, 120}, "", 30);
    item->_measurementDevice = Gauge(card, {-10, 40}, 150);
    item->_correctAnswersPercentageLabel =
        Label("Correct", card, {220, 60}, {200, 50}, "{0} questions\nanswered", 22);
    // Centred at 100 and 420 wide, so it runs from -110 to 310, to the right of the tile.
    item->_rankingItem = Ranks("Ranks", card, {420, 60}, {100, -40}, true, 20);
    // The three buttons cover -135 to 15, 35 to 185 and 200 to 320. The card ends at 340, so a
    // wider caption button here needs the others moved.
    toolkit::UIButton* play =
        CardButton("Play", card, {150, 60}, {-60, -110}, "Play", theme::colour::kCorrect, item,
                   &TopicStatsUIItem::PlayClickHandler);
    item->_playButton = play;
    // A pale box 6 larger than the button in both directions, so it shows 3 round each edge. As
    // the button's child it moves and hides with it.
    auto* glow = Box("Glow", play->gameObject(), {156, 66}, {0, 0}, {1, 1, 1, 0.35f})
                     ->gameObject()
                     ->AddComponent<GlowAnimator>();
    // The animator sits on the same object as the image it drives, so it is looked up there.
    glow->image = glow->gameObject()->GetComponent<toolkit::Image>();
    item->_playButtonGlow = glow;
    CardButton("Details", card, {150, 60}, {110, -110}, "Details", theme::colour::kQuiet, item,
               &TopicStatsUIItem::DetailsClickHandler);
    CardButton("Share", card, {120, 60}, {260, -110}, "Share", theme::colour::kQuiet, item,
               &TopicStatsUIItem::ShareClickHandler);
    card->SetActive(true);
    return card;
}

// The user, the character, the two numbers, the medal and the buttons.
void BuildHeader(UserStatsScreen* screen, engine::GameObject* go, const char* assetsFolder) {
    Bound(CaptionButton("CloseButton", go, {140, 70}, {-280, 590}, "Close", theme::colour::kQuiet),
          screen, &UserStatsScreen::Close);
    Bound(CaptionButton("LeaderboardButton", go, {160, 70}, {270, 590}, "Ranks",
                        theme::colour::kQuiet),
          screen, &UserStatsScreen::ShowLeaderboard);

    // Each block of the header has a view of its own, so the screen can fade the user, medal,
    // numbers, character and buttons one by one.
    engine::GameObject* user = Centered("UserView", go, {300, 230}, {-180, 440})->gameObject();
    screen->_userItemUIView = FadingView(user, kCategory, "User", true, kFade);
    screen->_userUiItem = UserItem("User", user, {0, 0}, 150, false);

    engine::GameObject* medal = Centered("Medal", go, {300, 50}, {-180, 300})->gameObject();
    screen->_medalUiView = FadingView(medal, kCategory, "Medal", true, kFade);
    Box("MedalBackground", medal, {260, 50}, {0, 0}, theme::colour::kGold);
    // The script is on the medal's object and the text on a child. The pattern takes two values,
    // so both have to be given.
    auto* medalLabel = medal->AddComponent<FormatLabel>();
    medalLabel->label = Label("MedalText", medal, {260, 50}, {0, 0}, "World rank {0}{1}", 26);
    // The medal's background is gold, so the text takes the colour meant for accents.
    medalLabel->label->set_color(theme::colour::kTextOnAccent);
    screen->_medalLabel = medalLabel;

    engine::GameObject* numbers = Centered("Overall", go, {300, 80}, {-180, 245})->gameObject();
    auto* overall = numbers->AddComponent<OverallStatsController>();
    overall->_uiView = FadingView(numbers, kCategory, "Overall", true, kFade);
    const char* captions[] = {"Friends", "Fights"};
    // The labels are stored in the order of the captions: index 0 is Friends, 1 is Fights. Whoever
    // fills them relies on that order, so a new caption belongs at the end.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -75.0f : 75.0f;
        Label(captions[i], numbers, {140, 30}, {x, 20}, captions[i], 20);
        auto* value = Label("Value", numbers, {140, 40}, {x, -16}, "0", 30)
                          ->gameObject()
                          ->AddComponent<SimpleLabel>();
        value->label = value->gameObject()->GetComponent<toolkit::Text>();
        overall->_labels.emplace_back(value);
    }
    screen->_overallStats = overall;

    engine::GameObject* spot = Centered("Character", go, {300, 380}, {170, 380})->gameObject();
    screen->_characterUiView = FadingView(spot, kCategory, "Character", true, kFade);
    // The folder is used only during this call, to find the character's skeleton.
    screen->_character = BuildCharacterView(spot, CharacterSkeleton(assetsFolder));

    engine::GameObject* buttons = Centered("HeaderButtons", go, {680, 80}, {0, 168})->gameObject();
    screen->_headerButtonUiView = FadingView(buttons, kCategory, "HeaderButtons", true, kFade);
    screen->_playButton = Bound(
        CaptionButton("PlayButton", buttons, {300, 76}, {-170, 0}, "Play", theme::colour::kCorrect),
        screen, &UserStatsScreen::PlayOrChallenge);
    // History and Character have the same size and spot, so the screen has to show one of them at
    // a time; with both shown, the later one would cover the other.
    screen->_historyButton = Bound(CaptionButton("HistoryButton", buttons, {300, 76}, {170, 0},
                                                 "History", theme::colour::kQuiet),
                                   screen, &UserStatsScreen::FightHistory);
    screen->_changeCharacterButton =
        Bound(CaptionButton("ChangeCharacterButton", buttons, {300, 76}, {170, 0}, "Character",
                            theme::colour::kQuiet),
              screen, &UserStatsScreen::ChangeCharacter);
}

// League ranks, the podium of topics and the meanest friends, above the cards.
engine::GameObject* BuildListHeader(UserStatsScreen* screen, engine::GameObject* parent) {
    engine::GameObject* header =
        Centered("ListHeader", parent, {kListWidth, 0}, {0, 0})->gameObject();

    engine::GameObject* league =
        Centered("League", header, {kListWidth, 130}, {0, 0})->gameObject();
    Box("Background", league, {kListWidth, 130}, {0, 0}, theme::colour::kSurface);
    Label("Heading", league, {kListWidth, 36}, {0, 42}, "League", 26);
    auto* leagueBlock = league->AddComponent<LeagueRankingController>();
    leagueBlock->_uiView = FadingView(league, kCategory, "League", true, kFade);
    leagueBlock->_rankingViewItem = Ranks("Ranks", league, {640, 70}, {0, -20}, true);
    screen->_leagueRanking = leagueBlock;
    // The same ranks item as the league block's, not a second one: what the screen writes to it
    // also changes what the block shows.
    screen->_generalRakingItem = leagueBlock->_rankingViewItem;
    // Switched off on its own, so it stays off when the whole screen is activated, until it is
    // turned on itself.
    league->SetActive(false);

    engine::GameObject* best = Centered("Podium", header, {kListWidth, 310}, {0, 0})->gameObject();
    Box("Background", best, {kListWidth, 310}, {0, 0}, theme::colour::kSurface);
    Label("Heading", best, {kListWidth, 36}, {0, 132}, "Best topics", 26);
    auto* podium = best->AddComponent<TopicsPodium>();
    podium->_uiView = FadingView(best, kCategory, "Podium", true, kFade);
    // Stored by place: first in the middle and 15 higher, second on the left, third on the right.
    podium->_topicUiItems = {Tile("First", best, {0, -10}), Tile("Second", best, {-220, -25}),
                             Tile("Third", best, {220, -25})};
    screen->_topicsPodium = podium;
    best->SetActive(false);

    engine::GameObject* rivals =
        Centered("MeanestFriends", header, {kListWidth, 300}, {0, 0})->gameObject();
    Box("Background", rivals, {kListWidth, 300}, {0, 0}, theme::colour::kSurface);
    Label("Heading", rivals, {kListWidth, 36}, {0, 128}, "Meanest friends", 26);
    auto* meanest = rivals->AddComponent<MeanestFriendsController>();
    meanest->_uiView = FadingView(rivals, kCategory, "MeanestFriends", true, kFade);
    for (int i = 0; i < 3; ++i) {
        // Gives -220, 0 and 220 for the three friends, left to right.
        const float x = (static_cast<float>(i) - 1) * 220;
        // The user and the rank label of one friend are added in the same pass, so an index means
        // the same friend in both lists.
        meanest->_userUiItems.emplace_back(UserItem("Friend", rivals, {x, 10}, 120, true));
        meanest->_usersRankLabels.emplace_back(
            Label("Rank", rivals, {200, 30}, {x, -120}, "World #{0}", 20));
    }
    screen->_meanestFriends = meanest;
    rivals->SetActive(false);
    return header;
}

void BuildTopicList(UserStatsScreen* screen, engine::GameObject* go) {
    // The list ends clear of the screen's bottom edge, so that a card cut by
    // it reads as more to scroll to, not as a screen cut short.
    toolkit::RectTransform* viewport =
        VerticalScrollView("TopicList", go, {kListWidth, 730}, {0, -250});
    engine::GameObject* list = viewport->gameObject();
    auto* adapter = list->AddComponent<TopicsStatsScrollAdapter>();
    // Has to equal the height TopicCard gives its cards. With the spacing of 16 a new card starts
    // every 316, so the 730 high view shows two whole cards and 98 of a third when the list's
    // header is out of sight.
    adapter->params.defaultItemSize = kCardHeight;
    adapter->params.spacing = 16;
    // The function itself is passed, and the adapter calls it for each card it needs.
    adapter->itemTemplate = TopicCard;
    adapter->preFetchedItemsCount = 2;
    screen->_topicsStatsScrollAdapter = adapter;
    auto* decorator = list->AddComponent<toolkit::ScrollContentDecorator>();
    // The decorator needs both the adapter and the header: it joins the two so that the header
    // scrolls with the cards.
    decorator->adapter = adapter;
    decorator->decoration = toolkit::RectTransform::Of(BuildListHeader(screen, list));
    screen->_contentDecorator = decorator;
}

}  // namespace

// Returns the finished screen. The folder is passed on for the character alone.
UserStatsScreen* BuildUserStatsScreen(engine::GameObject* screensParent, const char* assetsFolder) {
    engine::GameObject* go = Stretched("UserStatsScreen", screensParent)->gameObject();
    // Everything below is added while the object is off, so no script in the tree wakes before the
    // last SetActive.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    FadingView(go, "Screens", "UserStatsScreen", true, kFade);
    auto* screen = go->AddComponent<UserStatsScreen>();
    screen->IsConcurrentWithScreens = false;
    // The view's top is at 115 and the header's buttons end at 128, so the list and the header do
    // not overlap; moving one means checking the other.
    BuildHeader(screen, go, assetsFolder);
    BuildTopicList(screen, go);
    go->SetActive(true);
    return screen;
}
