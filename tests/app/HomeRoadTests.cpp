// A player's road from signing up through home: the first game, the popup
// after it, a game resumed on the next start, the play-now popup and the
// navigation bar, all on the app's own scene against the game server.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "app/AppSceneFixture.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "data/UserFullData.h"
#include "economy/ShopScreen.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/FirstGamePopup.h"
#include "game/FirstPostGamePopup.h"
#include "game/GameManager.h"
#include "game/GamesScreen.h"
#include "game/PlayNowPopup.h"
#include "game/TopicUIItem.h"
#include "game/TopicsScreen.h"
#include "match/ChallengeScreen.h"
#include "match/CharacterController.h"
#include "match/CharacterScreen.h"
#include "match/CharacterScriptableData.h"
#include "social/ChatScreen.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/Badge.h"
#include "ui/HomeScreen.h"
#include "ui/NavigationMenu.h"

namespace {

// Walks new and returning players through home on the running app, with taps on real buttons and
// waits for the screen or popup that should follow. The tests share a fixture whose helpers sign a
// player up, start the first game and get past the ads question to the first question. Tests about
// a later start first bring the app into the wanted state, then call RestartApp and watch where
// the player arrives. Since pointers into the scene belong to one run of the app, what must
// outlast a restart is copied or looked up again.
constexpr const char* kHome = "UICanvas/Screens/HomeScreen/";
constexpr const char* kBar = "UICanvas/NavigationBar/";

std::string TextOf(engine::GameObject* parent, const std::string& path) {
    engine::GameObject* go = parent != nullptr ? parent->Find(path) : nullptr;
    toolkit::Text* text = go != nullptr ? go->GetComponent<toolkit::Text>() : nullptr;
    // A missing object or label gives a text that names the path, such as "<missing Questions>",
    // so a failed comparison shows what was not found instead of crashing.
    return text != nullptr ? text->text() : "<missing " + path + ">";
}

class HomeRoadTest : public AppSceneFixture {
protected:
    // A new player on home with the first-game popup up.
    toolkit::UIPopup* NewPlayerWithFirstGamePopup(const std::string& email) {
        StartApp();
        SignUpThroughScreens(email);
        return WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
    }

    static FirstGamePopup* ScriptOf(toolkit::UIPopup* popup) {
        return popup->gameObject()->GetComponentInChildren<FirstGamePopup>(true);
    }
    static engine::GameObject* CharacterButton(toolkit::UIPopup* popup, int number) {
        // Numbers start at 1: 2 gives "Characters/Character2" inside the popup's container.
        return popup->containerRect()->gameObject()->Find("Characters/Character" +
                                                          std::to_string(number));
    }

    // Plays from the first-game popup up to the first question on screen.
    void StartTheFirstGame(toolkit::UIPopup* popup, int characterNumber) {
        // A characterNumber of 0 taps no character, for a caller that wants no pick or has already
        // made one. The function returns void because the ASSERT macros need that, and callers
        // wrap it in ASSERT_NO_FATAL_FAILURE, since a fatal failure in here ends only this
        // function.
        if (characterNumber > 0) {
            ASSERT_TRUE(testsupport::TapObject(CharacterButton(popup, characterNumber)));
        }
        ASSERT_TRUE(testsupport::TapObject(popup->GetButton("play")->gameObject()));
        ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>(30));
        ASSERT_NO_FATAL_FAILURE(WaitForFirstQuestion());
    }

    // A first turn asks about personalized ads before its first question.
    void WaitForFirstQuestion() {
        auto* questions = world.world().FindObjectOfType<ChallengeScreen>();
        ASSERT_NE(questions, nullptr);
        // Either sign ends the first wait: a question already on screen, or the ads popup standing
        // before it. Waiting for the question alone would run out of time while the popup waits
        // for its answer.
        const auto asked = [&] {
            return questions->currentQuestion() != nullptr || VisiblePopup("IDFAPopup") != nullptr;
        };
        ASSERT_TRUE(world.RunUntil(asked, 30));
        if (toolkit::UIPopup* ads = WaitForPopup("IDFAPopup", 1)) {
            ASSERT_TRUE(testsupport::TapObject(ads->GetButton("accept")->gameObject()));
        }
        // After the ads popup is accepted the question may still be on its way; if it was already
        // there, this wait ends at once.
        ASSERT_TRUE(world.RunUntil([&] { return questions->currentQuestion() != nullptr; }, 30));
    }

    static void CloseVisiblePopups() {
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            popup->Hide(true);
    }
};

TEST_F(HomeRoadTest, ANewPlayerPicksACharacterAndPlaysTheIntroductionGame) {
    toolkit::UIPopup* popup = NewPlayerWithFirstGamePopup("ann@mail.test");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->analyticsName(), "home_screen:first_game_popup");
    engine::GameObject* content = popup->containerRect()->gameObject();
    const std::vector<std::string> names{"Professor", "Lady\nProfessor", "Scientist",
                                         "Young\nScientist"};
    // The array counts from 0 and the objects from 1, so names[1], "Lady\nProfessor", is expected
    // on Character2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf(content, "Characters/Character" + std::to_string(i + 1) + "/Name"),
                  names[i]);
    EXPECT_EQ(TextOf(content, "Questions"), "7 QUESTIONS");
    // The title is empty until the topic has come. A missing label ends this wait too, because its
    // "<missing ...>" text is not empty, and the comparison below then reports it.
    ASSERT_TRUE(world.RunUntil([&] { return TextOf(content, "TopicTile/Title") != ""; }));
    EXPECT_EQ(TextOf(content, "TopicTile/Title"), "General Knowledge");

    ASSERT_TRUE(testsupport::TapObject(CharacterButton(popup, 2)));
    ASSERT_NE(ScriptOf(popup)->selectedCharacter(), nullptr);
    EXPECT_EQ(ScriptOf(popup)->selectedCharacter()->slug, "girl-professor");
    // Passes 0 because Character2 was tapped above, where the pick could be checked before play
    // closes the popup.
    ASSERT_NO_FATAL_FAILURE(StartTheFirstGame(popup, 0));

    EXPECT_EQ(RequestsTo("POST", "/games/introduction"), 1u);
    EXPECT_EQ(UserManager::PlayerData()->user->character, "girl-professor");
    EXPECT_TRUE(AppManager::IsFirstGameStarted());
    ASSERT_NE(GameManager::Game(), nullptr);
    // The stored id must match the running game, as it is what the next start resumes from.
    EXPECT_EQ(GameManager::TryGetOngoingGame(), GameManager::Game()->id);
    EXPECT_EQ(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
    // The question screen has no bar.
    EXPECT_FALSE(GlobalUIManager::Instance()->_navigationMenu->IsVisible());
}

TEST_F(HomeRoadTest, PlayWithoutAPickKeepsThePlayersCharacter) {
    toolkit::UIPopup* popup = NewPlayerWithFirstGamePopup("bob@mail.test");
    ASSERT_NE(popup, nullptr);
    // A copy, so that a change made while the game starts cannot alter the value compared against.
    const std::string before = UserManager::PlayerData()->user->character;
    ASSERT_NO_FATAL_FAILURE(StartTheFirstGame(popup, 0));
    EXPECT_EQ(UserManager::PlayerData()->user->character, before);
    // The comparison above would also hold if the same character were sent again; the count of
    // zero shows that nothing was selected.
    EXPECT_EQ(RequestsTo("POST", "/characters/select"), 0u);
}

TEST_F(HomeRoadTest, TheGameInProgressResumesOnTheNextStart) {
    toolkit::UIPopup* popup = NewPlayerWithFirstGamePopup("cid@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartTheFirstGame(popup, 1));
    // Taken before the restart, so that the game found afterwards can be told from a newly created
    // one.
    const std::string gameId = GameManager::Game()->id;

    RestartApp();
    // The stored sign-in brings the player home, and home back to the game.
    ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>(40));
    ASSERT_NE(GameManager::Game(), nullptr);
    EXPECT_EQ(GameManager::Game()->id, gameId);
    ASSERT_NO_FATAL_FAILURE(WaitForFirstQuestion());
    EXPECT_EQ(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
}

TEST_F(HomeRoadTest, AfterTheFirstGameThePopupShowsTheCharacterAndLeadsToTheCharacters) {
    toolkit::UIPopup* popup = NewPlayerWithFirstGamePopup("dee@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartTheFirstGame(popup, 3));
    // What the result screen leaves after the first finished game.
    AppManager::set_NeedToProcessFirstGameCompletion(true);
    // With the game still in progress the next start would lead to ChallengeScreen, as in the test
    // above, and not stay on home for the popup.
    GameManager::set_Game(nullptr);

    RestartApp();
    toolkit::UIPopup* after = WaitForPopup(FirstPostGamePopup::TEMPLATE_NAME, 40);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(CurrentIs<HomeScreen>());
    // Set to true before the restart, the flag must be cleared by the time the popup is up, or a
    // later start would find it still set.
    EXPECT_FALSE(AppManager::NeedToProcessFirstGameCompletion());
    auto* script = after->gameObject()->GetComponentInChildren<FirstPostGamePopup>(true);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->player(), nullptr);
    EXPECT_EQ(script->player()->id, UserManager::PlayerData()->user->id);
    ASSERT_NE(script->_characterController->CharacterAssetData(), nullptr);
    // Character3 was tapped, so the choice made in the first-game popup has to come back after the
    // restart as this slug.
    EXPECT_EQ(script->_characterController->CharacterAssetData()->Slug, "girl-scientist");
    EXPECT_EQ(TextOf(after->containerRect()->gameObject(), "Player/Name"),
              UserManager::PlayerData()->user->name);
    EXPECT_EQ(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);

    ASSERT_TRUE(testsupport::TapObject(after->GetButton("continue")->gameObject()));
    EXPECT_TRUE(HasDesignEvent("home_screen:first_post_fight_popup:continue"));
    ASSERT_TRUE(RunUntilCurrent<CharacterScreen>());
    EXPECT_EQ(VisiblePopup(FirstPostGamePopup::TEMPLATE_NAME), nullptr);
}

TEST_F(HomeRoadTest, AReturningPlayersPlayOpensThePlayNowPopupAndFromItTheTopics) {
    ASSERT_NE(NewPlayerWithFirstGamePopup("eve@mail.test"), nullptr);
    CloseVisiblePopups();
    // Stands in for a played first game: the player counts as returning, yet has no game in
    // progress that would take the next start away from home.
    AppManager::set_IsFirstGameStarted(true);

    RestartApp();
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(40));
    // Home decides on its popups from the answers of its arrival.
    world.Settle(2);
    // With no popup open on arrival, the one found after the tap comes from Play.
    EXPECT_TRUE(testsupport::PopupRecorder::Visible().empty());
    ASSERT_TRUE(TapWhenReachable(std::string(kHome) + "Buttons/Play"));
    toolkit::UIPopup* playNow = WaitForPopup(PlayNowPopup::TEMPLATE_NAME);
    ASSERT_NE(playNow, nullptr);

    ASSERT_TRUE(testsupport::TapObject(playNow->GetButton("browse")->gameObject()));
    ASSERT_TRUE(RunUntilCurrent<TopicsScreen>());
    EXPECT_TRUE(GlobalUIManager::Instance()->_navigationMenu->IsVisible());
}

struct BarCase {
    const char* button;
    // A reference, because std::type_info cannot be copied; the object that typeid yields lives
    // until the program ends, so the reference stays valid.
    const std::type_info& screen;
};

TEST_F(HomeRoadTest, EachButtonOfTheNavigationBarReachesItsScreen) {
    ASSERT_NE(NewPlayerWithFirstGamePopup("fay@mail.test"), nullptr);
    CloseVisiblePopups();
    NavigationMenu* bar = GlobalUIManager::Instance()->_navigationMenu.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return bar->IsVisible(); }));

    // Home comes last, so that its button is tapped from another screen, Chat, and has a real
    // change to make.
    for (const BarCase& c : {BarCase{"Games", typeid(GamesScreen)},
                             BarCase{"Topics", typeid(TopicsScreen)},
                             BarCase{"Characters", typeid(CharacterScreen)},
                             BarCase{"Shop", typeid(ShopScreen)},
                             BarCase{"Chat", typeid(ChatScreen)},
                             BarCase{"Home", typeid(HomeScreen)}}) {
        SCOPED_TRACE(c.button);
        CloseVisiblePopups();
        ASSERT_TRUE(TapWhenReachable(std::string(kBar) + c.button));
        ASSERT_TRUE(world.RunUntil(
            [&] {
                UIScreen* current = Current();
                // typeid of the dereferenced pointer gives the screen's actual class, so a class
                // derived from the expected one does not match. The null check comes first because
                // there may be no current screen at that moment.
                return current != nullptr && typeid(*current) == c.screen && bar->IsVisible();
            },
            20));
        std::string name = c.button;
        // Event names are in lower case, so "Games" is looked up as "navigation_bar:games". The
        // cast to unsigned char keeps std::tolower within the values it accepts.
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        EXPECT_TRUE(HasDesignEvent("navigation_bar:" + name));
        world.RunFor(1);
    }
}

TEST_F(HomeRoadTest, TheGamesBadgeOnTheBarFollowsTheGamesAwaitingTheTurn) {
    ASSERT_NE(NewPlayerWithFirstGamePopup("gus@mail.test"), nullptr);
    CloseVisiblePopups();
    auto* home = world.world().FindObjectOfType<HomeScreen>();
    ASSERT_NE(home->navigationGamesBadge, nullptr);
    engine::GameObject* badge = world.world().Find(std::string(kBar) + "Games/GamesBadge");
    ASSERT_NE(badge, nullptr);
    // The badge found by its path and the one home holds must be the same object, or the checks
    // below would watch a badge that home does not update.
    EXPECT_EQ(badge, home->navigationGamesBadge->gameObject());

    // Calling the handler directly sets the count without any real games: 2 must show the badge
    // with the text "2", and 0 must hide it again.
    home->OnUserTurnsCountChange(2);
    world.RunFor(0.5);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_TRUE(home->navigationGamesBadge->view->IsVisible());
    EXPECT_EQ(TextOf(badge, "Count"), "2");
    home->OnUserTurnsCountChange(0);
    world.RunFor(0.5);
    EXPECT_FALSE(home->navigationGamesBadge->view->IsVisible());
}

}  // namespace
