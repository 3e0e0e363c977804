#pragma once

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "match/ChallengeScreen.h"
#include "social/LeaderboardScreen.h"
#include "social/UserStatsScreen.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/NavigationMenu.h"

// Screen types of the test scene, each registered once (named apart from the
// game's own screen types, which the system library also defines).
class TestGamesScreen : public RecordingScreen {};
class TestShopScreen : public RecordingScreen {};
class TestChatScreen : public RecordingScreen {};
class QuestionScreen : public ChallengeScreen {};

// The screen manager over a scene of screens: Home and Games carry the
// navigation bar, Shop does not, Chat opens on top, Stats is the user
// statistics screen, Leaderboard the leaderboard, Question the question turn.
class ScreenManagerTest : public ScreenTest {
protected:
    ScreenManagerTest();

    // Shows a screen and lets every animation finish.
    template <typename Screen>
    void ShowAndSettle(bool clearHistory = false) {
        manager->TryShowObject<Screen>(clearHistory);
        Settle();
    }
    void Settle() { world.RunFor(1.0); }
    bool BarVisible() const { return bar->IsVisible(); }
    std::vector<std::string> History(UIScreen* screen) const;
    std::vector<std::string> CurrentSet() const;

    GlobalUIManager* manager = nullptr;
    NavigationMenu* bar = nullptr;
    HomeScreen* home = nullptr;
    TestGamesScreen* games = nullptr;
    TestShopScreen* shop = nullptr;
    TestChatScreen* chat = nullptr;
    UserStatsScreen* stats = nullptr;
    LeaderboardScreen* leaderboard = nullptr;
    QuestionScreen* question = nullptr;
    std::vector<std::string> changes;  // OnScreenChange, by view name
};
