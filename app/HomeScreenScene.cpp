/*
 * Builds the dashboard's object tree and connects its parts by pointer. BuildHomeScreen creates an
 * inactive root with its view and HomeScreen component, and the helpers then add children below
 * it. Some helpers return a component for the caller to store, others write straight into the
 * HomeScreen they are given, so that component has to exist before they run. Taps travel from a
 * button's OnClick through a bound delegate to a HomeScreen method, apart from the avatar button,
 * which calls the player card. The root is activated once these references are set, and its view
 * is then hidden.
 */
#include "HomeScreenScene.h"

#include <string>

#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "accounts/NotificationManager.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "match/CharacterController.h"
#include "toolkit/Image.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/Badge.h"
#include "ui/DateTimeTimer.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/FormatLabel.h"
#include "ui/HomeScreen.h"
#include "ui/HomeScreenButton.h"
#include "ui/HomeScreenButtonsController.h"
#include "ui/NotificationUIItem.h"
#include "ui/TopicHomeScreenButton.h"

namespace {

constexpr float kFade = 0.25f;
constexpr engine::Color kBackground = theme::colour::kBackground;
constexpr engine::Color kTileColour = theme::colour::kSurfaceRaised;
constexpr engine::Color kButtonColour = theme::colour::kAccent;
constexpr engine::Color kQuietButtonColour = theme::colour::kQuiet;
constexpr engine::Color kCounterButtonColour{1, 1, 1, 0.1f};
constexpr engine::Color kBadgeColour = theme::colour::kBadge;
constexpr engine::Color kCaptionColour = theme::colour::kTextMuted;
constexpr engine::Vector2 kTileSize{172, 172};
constexpr engine::Vector2 kButtonSize{200, 84};
constexpr engine::Vector2 kPlayButtonSize{420, 110};
constexpr engine::Vector2 kBadgeSize{56, 56};
// The counters' centres are 160 apart (-70, 90 and 250 in BuildPlayerCard), so a width of 150
// leaves 10 between neighbours, and the last one ends at 325, inside the card's half width of 330.
constexpr float kCounterWidth = 150;
// The character's area: the background picture and the stage it stands on.
constexpr engine::Vector2 kBackgroundSize{720, 440};
constexpr float kBackgroundY = 50;
// The stage and the tiles stand side by side over the background. The stage spans -180 plus and
// minus 150, so -330 to -30 across, and the tiles area, 356 wide around 175, starts at -3.
// Widening either one means moving the other.
constexpr engine::Vector2 kStageSize{300, 420};
constexpr engine::Vector2 kStagePosition{-180, 50};

toolkit::ViewAnimation Fade() {
    return FadeAnimation(kFade);
}

toolkit::UIView* FadingView(engine::GameObject* go, const std::string& name, bool hidden) {
    // The leading :: reaches the shared five-argument helper, which the three-argument function of
    // the same name in this namespace hides; an unqualified call would stop at that one and fail
    // to compile.
    return ::FadingView(go, "Home", name, hidden, kFade);
}

// A tappable box that runs one of the screen's handlers.
toolkit::UIButton* EntryButton(const char* name, engine::GameObject* parent,
                               engine::Vector2 position, HomeScreen* home,
                               void (HomeScreen::*handler)(), const char* caption,
                               engine::Vector2 size = kButtonSize,
                               engine::Color colour = kQuietButtonColour, float fontSize = 30) {
    toolkit::UIButton* button = CaptionButton(name, parent, size, position, caption, colour, fontSize);
    button->OnClick += engine::Delegate<>::Bind(home, handler);
    return button;
}

// A tile: its title at the top, its picture in the middle and its value in
// a dark band at the foot.
template <typename Tile>
Tile* BuildTile(const char* name, engine::GameObject* parent, engine::Vector2 position,
                const char* title, const std::string& templateText, toolkit::SpritePtr picture) {
    engine::GameObject* go = Centered(name, parent, kTileSize, position)->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kTileColour);
    theme::Round(background, theme::corner::kMedium);
    Label("Title", go, {kTileSize.x - 12, 52}, {0, 56}, title, theme::type::kCaption);
    if (picture) {
        toolkit::Image* icon = ColourBox("Picture", go, {60, 60}, {0, 2}, engine::Color::white());
        pictures::Show(icon, picture);
    }
    Tile* tile = go->AddComponent<Tile>();
    tile->view = FadingView(go, name, true);
    engine::GameObject* info = Centered("Info", go, {kTileSize.x - 24, 40}, {0, -56})->gameObject();
    auto* frame = info->AddComponent<toolkit::Image>();
    frame->set_color({0, 0, 0, 0.25f});
    frame->set_raycastTarget(false);
    theme::Round(frame, theme::corner::kSmall);
    // Shown once the tile has a value.
    info->SetActive(false);
    tile->infoLabelObject = info;
    // The value is a child of the tile and not of the band, so switching infoLabelObject on or off
    // affects the dark band alone. It is added after the band and takes the same centre, -56.
    toolkit::Text* text =
        Label("Value", go, {kTileSize.x - 12, 40}, {0, -56}, templateText, theme::type::kCaption);
    auto* label = text->gameObject()->AddComponent<FormatLabel>();
    label->label = text;
    tile->valueLabel = label;
    return tile;
}

HomeScreenButtonsController* BuildTiles(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* go = Stretched("Tiles", parent)->gameObject();
    auto* controller = go->AddComponent<HomeScreenButtonsController>();
    // Half a tile plus 6 puts the centres at -92 and 92. They are 184 apart, so 172 wide tiles
    // keep a gap of 12, and the grid measures 356 across, the size BuildHomeScreen gives the tiles
    // area.
    const float column = kTileSize.x / 2 + 6;
    const float row = kTileSize.y / 2 + 6;
    auto* character =
        BuildTile<HomeScreenButton>("Characters", go, {-column, row}, "Characters", "",
                                    pictures::WhiteIcon(pictures::Icon::Characters));
    auto* loop = character->gameObject()->AddComponent<toolkit::TweenAnimation>();
    loop->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    // At 1.05 the 172 wide tile grows to 180.6, about 4.3 more on each side, so the pulse stays
    // within the gap of 12 to its neighbours.
    loop->settings.endValue = {1.05f, 1.05f, 1};
    loop->settings.loops = -1;
    loop->settings.loopType = toolkit::LoopType::Yoyo;
    // The pulse doesn't start by itself; loopAnimation gives the tile the handle to run it.
    loop->settings.autoPlay = false;
    character->loopAnimation = loop;
    auto* daily = BuildTile<HomeScreenButton>("DailyChallenge", go, {column, row},
                                              "Daily challenge", "{0} wins", pictures::Calendar());
    // A count of one needs its own wording, 1 win against 2 wins. The missions template reads the
    // same for one and many, so that tile gets no singular.
    daily->singularTemplate = "{0} win";
    auto* missions = BuildTile<HomeScreenButton>("Missions", go, {-column, -row}, "Missions",
                                                 "{0} left", pictures::Missions());
    auto* tournament = BuildTile<TopicHomeScreenButton>("Tournament", go, {column, -row},
                                                        "Tournament", "{0}", pictures::Trophy());
    tournament->topicItem = Centered("Topic", tournament->gameObject(), {40, 40}, {46, 14})
                                ->gameObject()
                                ->AddComponent<TopicUIItem>();
    // The timer goes on the value's own object and is given the same Text that the FormatLabel
    // uses, so the tournament's countdown appears where the other tiles show their value.
    auto* countdown = tournament->valueLabel->gameObject()->AddComponent<DateTimeTimer>();
    countdown->label = tournament->valueLabel->gameObject()->GetComponent<toolkit::Text>();
    // A tournament runs for days: they count as hours rather than vanish.
    countdown->foldDaysIntoHours = true;
    tournament->countdown = countdown;

    controller->characterTile = character;
    controller->dailyChallengeTile = daily;
    controller->missionsTile = missions;
    controller->tournamentTile = tournament;
    // A braced list in a range for needs one element type, so the tournament tile is cast to its
    // base to match the other three. The views are added in the grid's reading order: top row from
    // the left, then bottom row.
    for (HomeScreenButton* tile :
         {character, daily, missions, static_cast<HomeScreenButton*>(tournament)})
        controller->tileViews.push_back(tile->view);
    // The tiles are tapped as entry buttons too.
    auto bindTap = [home](HomeScreenButton* tile, void (HomeScreen::*handler)()) {
        auto* button = tile->gameObject()->AddComponent<toolkit::UIButton>();
        button->set_buttonName(tile->gameObject()->name());
        button->OnClick += engine::Delegate<>::Bind(home, handler);
    };
    bindTap(character, &HomeScreen::OpenCharactersScreen);
    bindTap(daily, &HomeScreen::OpenDailyChallenge);
    bindTap(missions, &HomeScreen::OpenMissions);
    bindTap(tournament, &HomeScreen::OpenTournament);
    return controller;
}

// A wallet counter: its caption above, the amount, and a see-through button
// over both that opens the shop on that page.
toolkit::Text* Counter(const char* name, const char* shopName, const char* caption,
                       toolkit::SpritePtr icon, engine::GameObject* card, float x,
                       HomeScreen* home, void (HomeScreen::*openShop)()) {
    EntryButton(shopName, card, {x, -66}, home, openShop, "", {kCounterWidth, 70},
                kCounterButtonColour);
    Label((std::string(name) + "Caption").c_str(), card, {kCounterWidth, 26}, {x, -46}, caption,
          theme::type::kSmall)
        ->set_color(kCaptionColour);
    // With x as the counter's centre, the icon is centred at x - 49 and ends at x - 32. The amount
    // below is 100 wide around x + 18, so it starts exactly where the icon ends.
    pictures::Show(ColourBox((std::string(name) + "Icon").c_str(), card, {34, 34},
                             {x - kCounterWidth / 2 + 26, -80}, engine::Color::white()),
                   icon);
    toolkit::Text* amount =
        Label(name, card, {kCounterWidth - 50, 36}, {x + 18, -80}, "", theme::type::kBody);
    return amount;
}

DetailedUserUIItem* BuildPlayerCard(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* go = Centered("PlayerCard", parent, {660, 220}, {0, 500})->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(kTileColour);
    theme::Round(background, theme::corner::kLarge);
    auto* card = go->AddComponent<DetailedUserUIItem>();
    card->avatarImage = Centered("Avatar", go, {140, 140}, {-240, 20})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    card->avatarImage->set_raycastTarget(false);
    card->avatarImage->set_texture(pictures::DefaultAvatar());
    card->defaultAvatar = pictures::DefaultAvatar();
    card->nameLabel = OneLine(Label("Name", go, {440, 50}, {90, 70}, "", 34));
    card->usernameLabel = OneLine(Label("Username", go, {440, 40}, {90, 28}, "", 26));
    // Shown only while the player has no picture.
    toolkit::UIButton* changeAvatar = CaptionButton("ChangeAvatar", go, {56, 56}, {-185, -35}, "+",
                                                    kButtonColour, 40);
    theme::StyleButton(changeAvatar, theme::ButtonStyle::Primary);
    theme::MakeCircle(changeAvatar->gameObject()->GetComponent<toolkit::Image>());
    changeAvatar->OnClick += engine::Delegate<>::Bind(card, &DetailedUserUIItem::ChangeAvatar);
    card->changeAvatarButton = changeAvatar->gameObject();
    card->coinsLabel =
        Counter("Coins", "CoinsShop", "Coins", pictures::Coin(), go, -70, home,
                &HomeScreen::OpenCoinsShop);
    card->fiftyFiftiesLabel = Counter("FiftyFifties", "FiftyFiftiesShop", "50/50",
                                      pictures::FiftyFifty(), go, 90, home,
                                      &HomeScreen::OpenFiftyFiftiesShop);
    card->timeExtensionsLabel = Counter("TimeExtensions", "TimeExtensionsShop", "Extra time",
                                        pictures::TimeExtension(), go, 250, home,
                                        &HomeScreen::OpenTimeExtensionsShop);
    return card;
}

// The score under the card: each number over its caption.
void BuildStats(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* stats = Centered("Stats", parent, {660, 90}, {0, 330})->gameObject();
    // label is a pointer to a member of HomeScreen. It lets one table entry name both the text to
    // show and the field that receives the label, so a new number needs an entry here and a field
    // there, with no change to the loop's body.
    struct Stat {
        const char* name;
        const char* caption;
        float x;
        engine::Ref<toolkit::Text> HomeScreen::*label;
    };
    for (const Stat& stat : {Stat{"Wins", "Wins", -220, &HomeScreen::winsLabel},
                             Stat{"Losses", "Losses", 0, &HomeScreen::lossesLabel},
                             Stat{"LeaguePoints", "League points", 220, &HomeScreen::leaguePointsLabel}}) {
        home->*stat.label = Label(stat.name, stats, {200, 50}, {stat.x, 14}, "", 36);
        Label((std::string(stat.name) + "Caption").c_str(), stats, {200, 30}, {stat.x, -28},
              stat.caption, 20)
            ->set_color(kCaptionColour);
    }
    home->statsParticles =
        Stretched("StatsParticles", stats)->gameObject()->AddComponent<toolkit::ParticleSystem>();
}

// The player's character standing on its own background.
void BuildCharacterArea(engine::GameObject* parent, HomeScreen* home) {
    auto* background = Centered("Background", parent, kBackgroundSize, {0, kBackgroundY})
                           ->gameObject()
                           ->AddComponent<toolkit::RawImage>();
    background->set_raycastTarget(false);
    home->backgroundImage = background;
    engine::GameObject* stage = Centered("CharacterStage", parent, kStageSize, kStagePosition)->gameObject();
    CharacterController* character = BuildCharacterView(stage, CharacterSkeleton(CLIENT_ASSETS_DIR));
    // Half the stage's height down, -210, puts the character's origin on the stage's lower edge.
    // On the screen that is 50 - 210 = -160, which is 10 above the foot of the background picture
    // at -170.
    toolkit::RectTransform::Of(character->gameObject())->set_anchoredPosition({0, -kStageSize.y / 2});
    home->characterView = character;
}

// The badge overlaps the button it counts for and is that button's sibling, so its image must not
// take hits: a tap on the circle has to reach the button below. Its view starts hidden and its
// count empty.
Badge* BuildBadge(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, kBadgeSize, position)->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    image->set_color(kBadgeColour);
    image->set_raycastTarget(false);
    theme::MakeCircle(image);
    auto* badge = go->AddComponent<Badge>();
    badge->view = FadingView(go, name, true);
    badge->label = Label("Count", go, kBadgeSize, {0, 0}, "", 26);
    return badge;
}

NotificationUIItem* BuildChatBadge(engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered("ChatBadge", parent, kBadgeSize, position)->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    image->set_color(kBadgeColour);
    image->set_raycastTarget(false);
    theme::MakeCircle(image);
    auto* badge = go->AddComponent<NotificationUIItem>();
    badge->view = FadingView(go, "ChatBadge", true);
    badge->label = Label("Count", go, kBadgeSize, {0, 0}, "", 26);
    badge->messageType = MessageData::MessageType::ChatMessageReceived;
    return badge;
}

// Handlers for trying screens and the tap guard out; the object stays
// inactive unless a developer switches the test objects on.
engine::GameObject* BuildDeveloperButtons(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* go = Centered("DeveloperButtons", parent, {680, 90}, {0, -200})->gameObject();
    // Switched off before the buttons are added, so they are built under an inactive parent and
    // don't wake with the rest of the screen when BuildHomeScreen activates the root.
    go->SetActive(false);
    const engine::Vector2 size{160, 70};
    EntryButton("QuestionScreen", go, {-170, 0}, home, &HomeScreen::ShowChallengeScreen,
                "Question", size, kBadgeColour, 22);
    EntryButton("TapTwo", go, {0, 0}, home, &HomeScreen::TestSymButtonsClick, "Tap two", size,
                kBadgeColour, 22);
    EntryButton("TapTwoLater", go, {170, 0}, home, &HomeScreen::TestSymButtonsClickDelay,
                "Tap two later", size, kBadgeColour, 22);
    return go;
}

}  // namespace

// developerObjects may be null; the developer buttons are then still built and stay inactive under
// the root, but no list receives them. The returned component sits on the new HomeScreen object
// under screensParent.
HomeScreen* BuildHomeScreen(engine::GameObject* screensParent,
                            std::vector<engine::Ref<engine::GameObject>>* developerObjects) {
    toolkit::RectTransform* root = Stretched("HomeScreen", screensParent);
    engine::GameObject* go = root->gameObject();
    // References are set before anything wakes, as the editor would.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("HomeScreen");
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    // Added ahead of the helper calls, since they bind delegates to this component and write its
    // fields. With the root inactive it hasn't woken yet and can be filled in step by step.
    auto* home = go->AddComponent<HomeScreen>();
    home->IsConcurrentWithScreens = false;
    home->IsConcurrentWithNavigationMenu = true;
    home->IsConcurrentWithNotificationsPopups = true;
    // Every kind of message that opens a popup may open it over the dashboard.
    using Kind = MessageData::MessageType;
    // The kinds work as bits in a mask. The casts to int32 allow them to be joined with |, and the
    // outer cast turns the result back into the enum. A kind already in PopupMessages could be
    // repeated without changing the mask.
    home->SuitableMessagesPopup =
        static_cast<Kind>(static_cast<std::int32_t>(NotificationManager::PopupMessages) |
                          static_cast<std::int32_t>(Kind::NewConnectionRewarded) |
                          static_cast<std::int32_t>(Kind::DailyChallengeCompleted) |
                          static_cast<std::int32_t>(Kind::TournamentRewarded));

    BuildCharacterArea(go, home);
    home->playerCard = BuildPlayerCard(go, home);
    BuildStats(go, home);
    home->whiteSparkles =
        Stretched("WhiteSparkles", go)->gameObject()->AddComponent<toolkit::ParticleSystem>();

    engine::GameObject* tilesArea =
        Centered("TilesArea", go, {2 * kTileSize.x + 12, 2 * kTileSize.y + 12}, {175, kBackgroundY})
            ->gameObject();
    home->tilesController = BuildTiles(tilesArea, home);

    engine::GameObject* buttons = Centered("Buttons", go, {680, 300}, {0, -330})->gameObject();
    theme::StyleButton(EntryButton("Play", buttons, {0, 80}, home, &HomeScreen::OpenPlayGameScreen,
                                   "Play", kPlayButtonSize, kButtonColour, 44),
                       theme::ButtonStyle::Primary);
    EntryButton("Chat", buttons, {-230, -80}, home, &HomeScreen::OpenChat, "Chat");
    // The leaderboards' one entry so far.
    EntryButton("Leaderboard", buttons, {0, -80}, home, &HomeScreen::TestOpenLeaderboardScreen,
                "Ranks");
    EntryButton("Settings", buttons, {230, -80}, home, &HomeScreen::ShowSettings, "Settings");
    // Sits near the Play button's upper right corner: half the button's width less 8 gives 202,
    // and 128 is 7 below its top edge at 80 + 55 = 135. The chat badge is placed alike, 10 and 6
    // inside its button's corner at -130, -38. Moving or resizing either button means moving its
    // badge.
    home->homeGamesBadge = BuildBadge("GamesBadge", buttons, {kPlayButtonSize.x / 2 - 8, 128});
    home->chatBadge = BuildChatBadge(buttons, {-140, -44});
    engine::GameObject* developer = BuildDeveloperButtons(go, home);
    if (developerObjects != nullptr)
        developerObjects->emplace_back(developer);

    // Waking comes first and hiding second: the components start with their fields set, then the
    // view goes to its hidden state without reporting it, so building the screen isn't announced
    // as a change of screen.
    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    return home;
}
