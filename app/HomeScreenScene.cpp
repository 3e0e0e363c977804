#include "HomeScreenScene.h"

#include <string>

#include "SceneLayout.h"
#include "accounts/NotificationManager.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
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
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kTileColour{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kBadgeColour{0.9f, 0.16f, 0.2f, 1};
constexpr engine::Vector2 kTileSize{300, 200};
constexpr engine::Vector2 kButtonSize{150, 90};
constexpr engine::Vector2 kBadgeSize{56, 56};

toolkit::ViewAnimation Fade() {
    return FadeAnimation(kFade);
}

toolkit::UIView* FadingView(engine::GameObject* go, const std::string& name, bool hidden) {
    return ::FadingView(go, "Home", name, hidden, kFade);
}

// A tappable box that runs one of the screen's handlers.
void EntryButton(const char* name, engine::GameObject* parent, engine::Vector2 position,
                 HomeScreen* home, void (HomeScreen::*handler)(), const char* caption,
                 engine::Vector2 size = kButtonSize) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->set_label(Label("Caption", go, size, {0, 0}, caption, 26));
    button->OnClick += engine::Delegate<>::Bind(home, handler);
}

toolkit::Text* TileLabel(engine::GameObject* tile, const std::string& templateText,
                         FormatLabel** formatLabel) {
    toolkit::Text* text = Label("Value", tile, {kTileSize.x, 60}, {0, -60}, templateText, 30);
    *formatLabel = text->gameObject()->AddComponent<FormatLabel>();
    (*formatLabel)->label = text;
    return text;
}

template <typename Tile>
Tile* BuildTile(const char* name, engine::GameObject* parent, engine::Vector2 position,
                const char* title, const std::string& templateText) {
    engine::GameObject* go = Centered(name, parent, kTileSize, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kTileColour);
    Label("Title", go, {kTileSize.x, 60}, {0, 50}, title, 32);
    Tile* tile = go->AddComponent<Tile>();
    tile->view = FadingView(go, name, true);
    FormatLabel* label = nullptr;
    TileLabel(go, templateText, &label);
    tile->valueLabel = label;
    tile->infoLabelObject = Centered("Info", go, {kTileSize.x - 40, 70}, {0, -60})->gameObject();
    return tile;
}

HomeScreenButtonsController* BuildTiles(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* go = Stretched("Tiles", parent)->gameObject();
    auto* controller = go->AddComponent<HomeScreenButtonsController>();
    auto* character = BuildTile<HomeScreenButton>("Characters", go, {-170, 0}, "Characters", "");
    auto* loop = character->gameObject()->AddComponent<toolkit::TweenAnimation>();
    loop->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    loop->settings.endValue = {1.05f, 1.05f, 1};
    loop->settings.loops = -1;
    loop->settings.loopType = toolkit::LoopType::Yoyo;
    loop->settings.autoPlay = false;
    character->loopAnimation = loop;
    auto* daily =
        BuildTile<HomeScreenButton>("DailyChallenge", go, {170, 0}, "Daily challenge", "{0} wins");
    auto* missions =
        BuildTile<HomeScreenButton>("Missions", go, {-170, -230}, "Missions", "{0} left");
    auto* tournament =
        BuildTile<TopicHomeScreenButton>("Tournament", go, {170, -230}, "Tournament", "{0}");
    tournament->topicItem = Centered("Topic", tournament->gameObject(), {80, 80}, {-100, 0})
                                ->gameObject()
                                ->AddComponent<TopicUIItem>();
    auto* countdown = tournament->valueLabel->gameObject()->AddComponent<DateTimeTimer>();
    countdown->label = tournament->valueLabel->gameObject()->GetComponent<toolkit::Text>();
    tournament->countdown = countdown;

    controller->characterTile = character;
    controller->dailyChallengeTile = daily;
    controller->missionsTile = missions;
    controller->tournamentTile = tournament;
    for (HomeScreenButton* tile :
         {character, daily, missions, static_cast<HomeScreenButton*>(tournament)})
        controller->tileViews.push_back(tile->view);
    // The tiles are tapped as entry buttons too.
    auto bindTap = [home](HomeScreenButton* tile, void (HomeScreen::*handler)()) {
        auto* button = tile->gameObject()->AddComponent<toolkit::UIButton>();
        button->OnClick += engine::Delegate<>::Bind(home, handler);
    };
    bindTap(character, &HomeScreen::OpenCharactersScreen);
    bindTap(daily, &HomeScreen::OpenDailyChallenge);
    bindTap(missions, &HomeScreen::OpenMissions);
    bindTap(tournament, &HomeScreen::OpenTournament);
    return controller;
}

DetailedUserUIItem* BuildPlayerCard(engine::GameObject* parent, HomeScreen* home) {
    engine::GameObject* go = Centered("PlayerCard", parent, {640, 220}, {0, 480})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kTileColour);
    auto* card = go->AddComponent<DetailedUserUIItem>();
    card->avatarImage = Centered("Avatar", go, {140, 140}, {-230, 20})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    card->avatarImage->set_raycastTarget(false);
    card->nameLabel = Label("Name", go, {400, 50}, {80, 60}, "", 34);
    card->usernameLabel = Label("Username", go, {400, 40}, {80, 15}, "", 26);
    card->changeAvatarButton = Centered("ChangeAvatar", go, {60, 60}, {-180, -30})->gameObject();
    card->coinsLabel = Label("Coins", go, {140, 40}, {-60, -70}, "", 28);
    card->fiftyFiftiesLabel = Label("FiftyFifties", go, {140, 40}, {90, -70}, "", 28);
    card->timeExtensionsLabel = Label("TimeExtensions", go, {140, 40}, {230, -70}, "", 28);
    EntryButton("CoinsShop", go, {-60, -70}, home, &HomeScreen::OpenCoinsShop, "", {140, 40});
    EntryButton("FiftyFiftiesShop", go, {90, -70}, home, &HomeScreen::OpenFiftyFiftiesShop, "",
                {140, 40});
    EntryButton("TimeExtensionsShop", go, {230, -70}, home, &HomeScreen::OpenTimeExtensionsShop, "",
                {140, 40});
    return card;
}

Badge* BuildBadge(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, kBadgeSize, position)->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    image->set_color(kBadgeColour);
    image->set_raycastTarget(false);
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
    auto* badge = go->AddComponent<NotificationUIItem>();
    badge->view = FadingView(go, "ChatBadge", true);
    badge->label = Label("Count", go, kBadgeSize, {0, 0}, "", 26);
    badge->messageType = MessageData::MessageType::ChatMessageReceived;
    return badge;
}

}  // namespace

HomeScreen* BuildHomeScreen(engine::GameObject* screensParent) {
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
    auto* home = go->AddComponent<HomeScreen>();
    home->IsConcurrentWithScreens = false;
    home->IsConcurrentWithNavigationMenu = true;
    home->IsConcurrentWithNotificationsPopups = true;
    // Every kind of message that opens a popup may open it over the dashboard.
    using Kind = MessageData::MessageType;
    home->SuitableMessagesPopup =
        static_cast<Kind>(static_cast<std::int32_t>(NotificationManager::PopupMessages) |
                          static_cast<std::int32_t>(Kind::NewConnectionRewarded) |
                          static_cast<std::int32_t>(Kind::DailyChallengeCompleted) |
                          static_cast<std::int32_t>(Kind::TournamentRewarded));

    home->playerCard = BuildPlayerCard(go, home);
    engine::GameObject* stats = Centered("Stats", go, {640, 80}, {0, 320})->gameObject();
    home->winsLabel = Label("Wins", stats, {200, 60}, {-210, 0}, "", 34);
    home->lossesLabel = Label("Losses", stats, {200, 60}, {0, 0}, "", 34);
    home->leaguePointsLabel = Label("LeaguePoints", stats, {200, 60}, {210, 0}, "", 34);
    home->statsParticles =
        Stretched("StatsParticles", stats)->gameObject()->AddComponent<toolkit::ParticleSystem>();
    home->whiteSparkles =
        Stretched("WhiteSparkles", go)->gameObject()->AddComponent<toolkit::ParticleSystem>();

    engine::GameObject* tilesArea = Centered("TilesArea", go, {680, 460}, {0, 20})->gameObject();
    home->tilesController = BuildTiles(tilesArea, home);

    engine::GameObject* buttons = Centered("Buttons", go, {680, 300}, {0, -450})->gameObject();
    EntryButton("Chat", buttons, {-240, 80}, home, &HomeScreen::OpenChat, "Chat");
    EntryButton("Settings", buttons, {240, 80}, home, &HomeScreen::ShowSettings, "Settings");
    EntryButton("Challenge", buttons, {0, -60}, home, &HomeScreen::ShowChallengeScreen, "Play");
    EntryButton("Leaderboard", buttons, {240, -60}, home, &HomeScreen::TestOpenLeaderboardScreen,
                "Ranks");
    home->homeGamesBadge = BuildBadge("GamesBadge", buttons, {60, -20});
    home->chatBadge = BuildChatBadge(buttons, {-180, 120});

    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    return home;
}
