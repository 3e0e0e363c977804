// The layout check: the assembled app played to every screen and popup, each
// looked at as drawn (texts that do not fit or overlap, controls a finger
// cannot reach, pictures missing) and kept as a PNG in LAYOUT_SHOTS (default
// ${XDG_CACHE_HOME:-~/.cache}/quizclient/layout-check) for a person to look
// through. Faults not yet mended are listed in layout-known-violations.txt
// beside this file; any other fault fails, and so does a listed one that no
// longer occurs, so that the list only shrinks.
//
//   cmake --build build/test --target scripted_tests
//   LAYOUT_SHOTS=/some/folder build/test/tests/scripted_tests --gtest_filter='LayoutCheck.*'
//
// The folder then holds <shot>.png for each shot and <test>.txt with every
// fault found, "shot | object path | kind    # what was measured" (boxes as
// (x,y wxh) in screen pixels from the top-left). Support/LayoutCheck.h tells
// what each kind means.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TutorialScreen.h"
#include "accounts/CountryScreen.h"
#include "accounts/HelpScreen.h"
#include "accounts/ProfileScreen.h"
#include "accounts/PreloaderScreen.h"
#include "device/FacebookClient.h"
#include "device/Services.h"
#include "device/SimulatedFacebookClient.h"
#include "economy/AdsManager.h"
#include "match/ChallengeCompleteScreen.h"
#include "accounts/SettingsScreen.h"
#include "accounts/TermsAndConditionsScreen.h"
#include "accounts/UserManager.h"
#include "data/RankData.h"
#include "data/TopicData.h"
#include "data/UserFullData.h"
#include "economy/DailyChallengeScreen.h"
#include "economy/MissionsScreen.h"
#include "economy/OffersScreen.h"
#include "economy/ShopScreen.h"
#include "engine/World.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "game/OpponentSelectionPopup.h"
#include "game/GamesScreen.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/HistoryScreen.h"
#include "match/ChallengeScreen.h"
#include "match/FightScreen.h"
#include "game/TopicsManager.h"
#include "game/TopicsScreen.h"
#include "match/CharacterScreen.h"
#include "social/ChatScreen.h"
#include "social/GeneralStatsSharePopup.h"
#include "social/LeaderboardScreen.h"
#include "social/TopicStatsScreen.h"
#include "social/UserStatsScreen.h"
#include "social/TournamentScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "support/LayoutCheck.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/UIButton.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SceneSnapshot.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "toolkit/UIView.h"
#include "ui/UIScreen.h"

namespace {

namespace fs = std::filesystem;

// One fault as the list names it.
struct Entry {
    std::string shot, path, kind;
    auto operator<=>(const Entry&) const = default;
};

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

fs::path KnownListPath() {
    return fs::path(CLIENT_TESTS_DIR) / "scripted" / "layout-known-violations.txt";
}

// "shot | object path | kind" a line; # starts a comment.
std::set<Entry> ReadKnownList() {
    std::set<Entry> known;
    std::ifstream in(KnownListPath());
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto first = line.find(" | ");
        const auto last = line.rfind(" | ");
        if (first == std::string::npos || first == last) {
            ADD_FAILURE() << KnownListPath() << ": not 'shot | path | kind': " << line;
            continue;
        }
        known.insert({Trim(line.substr(0, first)), Trim(line.substr(first + 3, last - first - 3)),
                      Trim(line.substr(last + 3))});
    }
    return known;
}

fs::path ShotsFolder() {
    if (const char* folder = std::getenv("LAYOUT_SHOTS"); folder != nullptr && *folder != 0)
        return folder;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != 0)
        return fs::path(cache) / "quizclient" / "layout-check";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/tmp") / ".cache" / "quizclient" / "layout-check";
}

std::string FileNameOf(const std::string& shot) {
    std::string name;
    for (const char c : shot)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' ? c : '_';
    return name;
}

// What each shot shows, by the test that takes it: a registered screen (its
// type), a popup template or a popup a screen places itself (its name). Every screen and template of the app has a shot
// here, or stands on the list as "<screen or template> | - | not-opened".
struct Subject {
    const char* name;
    const char* test;
    const char* shot;
};
constexpr Subject kSubjects[] = {
    {"TutorialScreen", "SignedOutScreens", "Tutorial"},
    {"LoginScreen", "SignedOutScreens", "Login"},
    {"EmailSignUpScreen", "SignedOutScreens", "EmailSignUp"},
    {"EmailSignInScreen", "SignedOutScreens", "EmailSignIn"},
    {"HomeScreen", "ANewPlayersScreens", "Home"},
    {"FirstGamePopup", "ANewPlayersScreens", "Home+FirstGamePopup"},
    {"SettingsScreen", "ANewPlayersScreens", "Settings"},
    {"LeaderboardScreen", "ANewPlayersScreens", "Leaderboard"},
    {"ChatScreen", "ANewPlayersScreens", "Chat"},
    {"CharacterScreen", "ANewPlayersScreens", "Characters"},
    {"FreeCoinsPopup", "ANewPlayersScreens", "Characters+FreeCoinsPopup"},
    {"DailyChallengeScreen", "ANewPlayersScreens", "DailyChallenge"},
    {"MissionsScreen", "ANewPlayersScreens", "Missions"},
    {"TournamentScreen", "ANewPlayersScreens", "Tournament"},
    {"GamesScreen", "ANewPlayersScreens", "Games"},
    {"TopicsScreen", "ANewPlayersScreens", "Topics"},
    {"ShopScreen", "ANewPlayersScreens", "Shop"},
    {"ShopScreen", "ANewPlayersScreens", "FullShop"},
    {"ShopScreen", "ANewPlayersScreens", "FullShop+FiftyFifties"},
    {"ShopScreen", "ANewPlayersScreens", "FullShop+TimeExtensions"},
    {"ShopScreen", "ANewPlayersScreens", "FullShop+Coins"},
    {"OffersScreen", "ANewPlayersScreens", "Offers"},
    {"CurrenciesUpdatePopup", "ANewPlayersScreens", "Shop+CurrenciesUpdatePopup"},
    {"ProfileScreen", "ANewPlayersScreens", "Profile"},
    {"CountryScreen", "ANewPlayersScreens", "Country"},
    {"HelpScreen", "ANewPlayersScreens", "Help"},
    {"BotSelectionPopup", "AGameTurn", "Turn+BotSelectionPopup"},
    {"IDFAPopup", "AGameTurn", "Turn+IDFAPopup"},
    {"ChallengeScreen", "AGameTurn", "Question"},
    {"TimeIsUpPopup", "AGameTurn", "Question+TimeIsUpPopup"},
    {"GameModeScreen", "AGameTurn", "GameMode"},
    {"FightScreen", "AGameTurn", "Fight"},
    {"ChallengeResultScreen", "AGameTurn", "Result"},
    {"TournamentScreen", "AGameTurn", "TournamentAfterAGame"},
    {"ChallengeSharePopup", "AGameTurn", "Result+ChallengeSharePopup"},
    {"HomeScreen", "AGameTurn", "HomeAfterAGame"},
    {"HomeScreen", "ALongDisplayName", "LongName+Home"},
    {"FightScreen", "ALongDisplayName", "LongName+Fight"},
    {"ChallengeResultScreen", "ALongDisplayName", "LongName+Result"},
    {"ChallengeSharePopup", "ALongDisplayName", "LongName+ChallengeSharePopup"},
    {"FightingPopup", "AFriendsGamesAndChat", "Full+FightingPopup"},
    {"ChallengedPopup", "AFriendsGamesAndChat", "Full+ChallengedPopup"},
    {"HomeScreen", "AFriendsGamesAndChat", "FullHome"},
    {"GamesScreen", "AFriendsGamesAndChat", "FullGames"},
    {"LeaderboardScreen", "AFriendsGamesAndChat", "FullLeaderboard"},
    {"ChatScreen", "AFriendsGamesAndChat", "FullChat"},
    {"ChatScreen", "AFriendsGamesAndChat", "FullConversation"},
    {"ChatScreen", "AFriendsGamesAndChat", "FullConversation+LongReply"},
    {"FriendGamesScreen", "AFriendsGamesAndChat", "FullFriendGames"},
    {"HistoryScreen", "AFriendsGamesAndChat", "FullHistory"},
    {"GameModePopup", "AFriendsGamesAndChat", "FullHistory+GameModePopup"},
    {"ChallengeHistoryScreen", "AFriendsGamesAndChat", "FullClassicReplay"},
    {"SearchUserPopup", "ASearchForAPlayer", "Games+SearchUserPopup"},
    {"SearchUserPopup", "ASearchForAPlayer", "Games+SearchUserPopup+Typed"},
    {"PlayNowPopup", "AFriendsGamesAndChat", "Full+PlayNowPopup"},
    {"OpponentSelectionPopup", "AFriendsGamesAndChat", "Full+OpponentSelectionPopup"},
    {"OneOptionNoSubtitleShortPopup", "ASearchForAPlayer", "Search+OneOptionNoSubtitleShortPopup"},
    {"NoUserFoundNotificationPopup", "ASearchForAPlayer", "Search+NoUserFoundNotificationPopup"},
    {"UserFoundNotificationPopup", "ASearchForAPlayer", "Search+UserFoundNotificationPopup"},
    {"OpponentDeclinedPopup", "ASecondPlayersMoves", "Home+OpponentDeclinedPopup"},
    {"NudgedPopup", "ASecondPlayersMoves", "Home+NudgedPopup"},
    {"OpponentForfeitedPopup", "ASecondPlayersMoves", "Home+OpponentForfeitedPopup"},
    {"OneOptionPopup", "ASecondPlayersMoves", "Games+OneOptionPopup"},
    {"AdsPopup", "FromTheSettings", "Settings+AdsPopup"},
    {"TwoOptionsPopup", "FromTheSettings", "Settings+TwoOptionsPopup"},
    {"TermsAndConditionsScreen", "FromTheSettings", "Terms"},
    {"SingleInputFieldPopup", "FromTheSettings", "SignIn+SingleInputFieldPopup"},
    {"UserStatsScreen", "StatisticsAndTheirCards", "UserStats"},
    {"TopicStatsSharePopup", "StatisticsAndTheirCards", "UserStats+TopicStatsSharePopup"},
    {"TopicStatsScreen", "StatisticsAndTheirCards", "TopicStats"},
    {"TopicGeneralStatsSharePopup", "StatisticsAndTheirCards",
     "TopicStats+TopicGeneralStatsSharePopup"},
    {"GeneralStatsSharePopup", "StatisticsAndTheirCards", "GeneralStatsSharePopup"},
    {"SimpleMessagePopup", "WaysToAGame", "Topics+SimpleMessagePopup"},
    {"OneOptionNoSubtitlePopup", "WaysToAGame", "Help+OneOptionNoSubtitlePopup"},
    {"PlayNowPopup", "WaysToAGame", "Home+PlayNowPopup"},
    {"FriendInvitePopup", "WaysToAGame", "PlayNow+FriendInvitePopup"},
    {"OpponentSelectionPopup", "WaysToAGame", "OpponentSelectionPopup"},
    {"JOEPopup", "WaysToAGame", "OpponentSelection+JOEPopup"},
    {"TwoOptionsRedButtonHighPopup", "ASecondPlayersMoves", "Chat+TwoOptionsRedButtonHighPopup"},
    {"ChallengeCompleteScreen", "ASearchForAPlayer", "ChallengeComplete"},
    {"FreeRewardPopup", "CoinsRunShort", "Tournament+FreeRewardPopup"},
    {"OneOptionWithClosePopup", "CoinsRunShort", "Shop+OneOptionWithClosePopup"},
    {"NotEnoughCurrencyPopup", "CoinsRunShort", "Characters+NotEnoughCurrencyPopup"},
    {"FreeCoinsPopup", "CoinsRunShort", "Tournament+FreeCoinsPopup"},
    {"PreloaderScreen", "TheNextStart", "Preloader"},
    {"TwoOptionsHighPopup", "AFirstGameAndTheNext", "Login+TwoOptionsHighPopup"},
    {"FirstPostFightPopup", "AFirstGameAndTheNext", "Home+FirstPostFightPopup"},
    {"FreeCoinsHighPopup", "AFirstGameAndTheNext", "Home+FreeCoinsHighPopup"},
    {"TwoOptionsRedButtonPopup", "AFirstGameAndTheNext", "Question+TwoOptionsRedButtonPopup"},
    {"AdRemovalPopup", "AFirstGameAndTheNext", "Result+AdRemovalPopup"},
    {"RatingPopup", "AFirstGameAndTheNext", "AfterASecondGame+RatingPopup"},
    {"FriendSignedUpPopup", "MessagesFromTheGame", "Home+FriendSignedUpPopup"},
    {"NewConnectionRewardedPopup", "MessagesFromTheGame", "Home+NewConnectionRewardedPopup"},
    {"DailyChallengeCompletedPopup", "MessagesFromTheGame", "Home+DailyChallengeCompletedPopup"},
    {"TournamentRewardPopup", "MessagesFromTheGame", "Home+TournamentRewardPopup"},
};

const Subject* SubjectOfShot(const std::string& test, const std::string& shot) {
    for (const Subject& subject : kSubjects)
        if (subject.test == test && subject.shot == shot)
            return &subject;
    return nullptr;
}

std::string CurrentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}  // namespace

// The shipped world with what a layout must bear: every other question long
// enough for a second line, a long topic title, and a first bot that never
// answers right (so that a turn answered right is won, and what follows a
// win is looked at).
localserver::SeedData LayoutSeed() {
    localserver::SeedData seed = localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
    for (localserver::SeedTopic& topic : seed.topics)
        for (std::size_t i = 0; i < topic.questions.size(); i += 2)
            topic.questions[i].text = "Think carefully before you answer this one: " +
                                      topic.questions[i].text;
    for (localserver::SeedTopic& topic : seed.topics)
        if (topic.title == "Human Body")
            topic.title = "The Human Body from Head to Toe";
    if (!seed.bots.empty())
        seed.bots.front().accuracy = 0;
    return seed;
}

class LayoutCheck : public ScriptedAppFixture {
protected:
    LayoutCheck() : ScriptedAppFixture(LayoutSeed()) {}


    void TearDown() override {
        ScriptedAppFixture::TearDown();
        CompareWithKnownList();
        for (const Subject& subject : kSubjects) {
            if (subject.test == CurrentTestName()) {
                EXPECT_EQ(shots_.count(subject.shot), 1u)
                    << "the shot " << subject.shot << " of " << subject.name << " was not taken";
            }
        }
    }

    // Waits until nothing moves, then checks what is drawn (under scope only,
    // when given: a popup over its screen) and keeps the picture.
    void Shoot(const std::string& shot, engine::GameObject* scope = nullptr) {
        Look(shot, scope);
        std::error_code error;
        fs::create_directories(ShotsFolder(), error);
        const fs::path file = ShotsFolder() / (FileNameOf(shot) + ".png");
        EXPECT_TRUE(toolkit::SceneSnapshot::SavePng(file.string())) << file;
    }

    // Checks what is drawn now as part of a shot taken before (each
    // question of a turn), without a picture of its own.
    void LookAgain(const std::string& shot) {
        EXPECT_EQ(shots_.count(shot), 1u) << "no shot " << shot << " yet";
        shots_.erase(shot);
        Look(shot, nullptr);
    }

    void Look(const std::string& shot, engine::GameObject* scope) {
        player.Settle();
        // A screen still revealing itself keeps input blocked; what is
        // looked at is the screen once a player can use it.
        player.WaitUntil("input to be unblocked", [] {
            ProgressUIManager* progress = ProgressUIManager::Instance();
            return progress == nullptr || !progress->_backgroundUiView ||
                   !progress->_backgroundUiView->IsVisible();
        });
        player.Settle();
        EXPECT_TRUE(shots_.insert(shot).second) << "two shots named " << shot;
        const Subject* subject = SubjectOfShot(CurrentTestName(), shot);
        if (subject == nullptr)
            ADD_FAILURE() << "the shot " << shot << " is not in the table of subjects";
        else
            EXPECT_TRUE(Shows(*subject, scope)) << "the shot " << shot << " does not show "
                                                << subject->name;
        for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(scope))
            found_[{shot, v.path, v.kind}] = v.detail;
    }

    // Home, as a new player meets it: the first-game popup over it, then
    // home itself once that is put off.
    void ShootHome(const std::string& suffix = {}) {
        player.WaitForScreen<HomeScreen>();
        ShootPopup("Home" + suffix + "+FirstGamePopup", "FirstGamePopup");
        PutOffTheFirstGame();
        Shoot("Home" + suffix);
    }

    // From home: taps the control, shoots the screen it opens, goes home.
    void Visit(std::string_view caption, const std::type_info& screen, const std::string& shot) {
        player.Tap(caption);
        player.WaitForScreen(screen);
        Shoot(shot);
        GoHome();
    }

    // Home again by the screen manager, whatever way back the screen offers.
    void GoHome() {
        GlobalUIManager::Instance()->TryShowObject<HomeScreen>(true);
        player.WaitForScreen<HomeScreen>();
        // The first-game popup comes once home has its answers.
        player.Settle();
        if (player.SeesPopup("FirstGamePopup"))
            PutOffTheFirstGame();
    }

    // Another player, with a long name, signed up on their own phone.
    nlohmann::json LongNamedOtherPlayer() {
        return Call("", device::HttpMethod::Post, "/users/email",
                    {{"email", "bartholomew.with.a.rather.long.name@example.com"},
                     {"password", "secret-987"}});
    }

    void ShootPopup(const std::string& shot, std::string_view textOrTemplate) {
        toolkit::UIPopup* popup = player.WaitForPopup(textOrTemplate);
        Shoot(shot, popup->gameObject());
    }

private:
    static bool Shows(const Subject& subject, engine::GameObject* scope) {
        if (scope != nullptr) {
            auto* popup = scope->GetComponent<toolkit::UIPopup>();
            // A popup a screen places itself is known by its object's name.
            return popup != nullptr && (popup->templateName() == subject.name ||
                                        popup->gameObject()->name() == subject.name);
        }
        UIScreen* screen = GlobalUIManager::CurrentScreen();
        return screen != nullptr && engine::DemangledName(typeid(*screen)) == subject.name;
    }

    void CompareWithKnownList() {
        const std::set<Entry> known = ReadKnownList();
        std::ostringstream fresh, mended, report;
        for (const auto& [entry, detail] : found_) {
            report << entry.shot << " | " << entry.path << " | " << entry.kind << "    # "
                   << detail << "\n";
            if (known.count(entry) == 0)
                fresh << "  " << entry.shot << " | " << entry.path << " | " << entry.kind
                      << "\n      " << detail << "\n";
        }
        for (const Entry& entry : known)
            if (shots_.count(entry.shot) != 0 && found_.count(entry) == 0)
                mended << "  " << entry.shot << " | " << entry.path << " | " << entry.kind << "\n";
        std::ofstream(ShotsFolder() / (CurrentTestName() + ".txt")) << report.str();
        EXPECT_TRUE(fresh.str().empty())
            << "layout faults not on " << KnownListPath() << " (shots in " << ShotsFolder()
            << "):\n"
            << fresh.str();
        EXPECT_TRUE(mended.str().empty())
            << "listed layout faults that no longer occur; take them off " << KnownListPath()
            << ":\n"
            << mended.str();
    }

    std::set<std::string> shots_;
    std::map<Entry, std::string> found_;
};

namespace {

constexpr const char* kCapitals = "6f1c2a9e-3d4b-4c8a-9e21-7b5d0c4a1f02";
constexpr const char* kHumanBody = "c7d9e1f3-5a6b-4c8d-9e0f-1a2b3c4d5e24";

// Every screen the screen manager knows and every popup template has its
// shot, or is listed as not opened yet.
TEST_F(LayoutCheck, EveryScreenAndPopupHasAShot) {
    player.WaitForScreen<TutorialScreen>();
    std::set<std::string> subjects;
    for (const engine::Ref<UIScreen>& screen : GlobalUIManager::Instance()->screens())
        if (screen)
            subjects.insert(engine::DemangledName(typeid(*screen)));
    for (const std::string& name : toolkit::PopupTemplates::names())
        subjects.insert(name);
    std::set<std::string> shot;
    for (const Subject& subject : kSubjects)
        shot.insert(subject.name);
    std::set<std::string> notOpened;
    for (const Entry& entry : ReadKnownList())
        if (entry.kind == "not-opened")
            notOpened.insert(entry.shot);
    for (const std::string& name : subjects) {
        if (shot.count(name) == 0 && notOpened.count(name) == 0)
            ADD_FAILURE() << name << " has no shot; add one, or list it as '" << name
                          << " | - | not-opened' in " << KnownListPath();
        if (shot.count(name) != 0 && notOpened.count(name) != 0)
            ADD_FAILURE() << name << " has a shot now; take its not-opened line off "
                          << KnownListPath();
    }
    for (const std::string& name : notOpened)
        EXPECT_EQ(subjects.count(name), 1u) << name << " is listed as not opened but the app has "
                                            << "no such screen or popup template";
    // A popup a screen places itself is shot under its object's name.
    std::set<std::string> placed;
    for (const engine::Ref<UIScreen>& screen : GlobalUIManager::Instance()->screens())
        if (screen)
            for (toolkit::UIPopup* popup :
                 screen->gameObject()->GetComponentsInChildren<toolkit::UIPopup>(true))
                placed.insert(popup->gameObject()->name());
    for (const Subject& subject : kSubjects)
        EXPECT_EQ(subjects.count(subject.name) + placed.count(subject.name), 1u)
            << subject.name << " is not in the app";
}

// Before an account: the tutorial, the sign-in choice and the e-mail forms.
TEST_F(LayoutCheck, SignedOutScreens) {
    player.WaitForScreen<TutorialScreen>();
    Shoot("Tutorial");
    ToTheSignInChoice();
    Shoot("Login");
    player.Tap("Continue with e-mail");
    player.WaitForScreen<EmailSignUpScreen>();
    Shoot("EmailSignUp");
    player.Tap("Already have a user");
    player.WaitForScreen<EmailSignInScreen>();
    Shoot("EmailSignIn");
}

// A new player with a long address: every list still empty.
TEST_F(LayoutCheck, ANewPlayersScreens) {
    SignUpByEmail("a.rather.long.address.for.a.name@example.com", "secret-123", false);
    ShootHome();
    // The popup comes back on every arrival at home, once its characters
    // are in: maybe only after the next tap has been aimed.
    player.Whenever("FirstGamePopup", "Later");
    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    Shoot("Settings");
    player.Tap("Profile");
    player.WaitForScreen<ProfileScreen>();
    Shoot("Profile");
    player.Tap("Country");
    player.WaitForScreen<CountryScreen>();
    Shoot("Country");
    GoHome();
    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Help");
    player.WaitForScreen<HelpScreen>();
    Shoot("Help");
    GoHome();
    Visit("Ranks", typeid(LeaderboardScreen), "Leaderboard");
    Visit("Chat", typeid(ChatScreen), "Chat");
    // Leaving the gallery without a change offers free coins, once.
    player.Tap("Characters");
    player.WaitForScreen<CharacterScreen>();
    Shoot("Characters");
    player.Tap("Back");
    ShootPopup("Characters+FreeCoinsPopup", "FreeCoinsPopup");
    player.Tap("Later");
    GoHome();
    Visit("Daily challenge", typeid(DailyChallengeScreen), "DailyChallenge");
    Visit("Missions", typeid(MissionsScreen), "Missions");
    Visit("Tournament", typeid(TournamentScreen), "Tournament");
    Visit("Games", typeid(GamesScreen), "Games");
    Visit("Topics", typeid(TopicsScreen), "Topics");
    // The offers, then every page of the whole shop.
    player.Tap("Shop");
    player.WaitForScreen<ShopScreen>();
    Shoot("Shop");
    player.Tap("All offers");
    player.WaitForCaption("No more ads");
    Shoot("FullShop");
    for (const char* page : {"FiftyFifties", "TimeExtensions", "Coins"}) {
        player.Tap(page);
        Shoot(std::string("FullShop+") + page);
    }
    // A coin exchange tells what was added.
    player.Tap("50/50");
    player.Settle();
    player.Tap("Exchange1");
    ShootPopup("Shop+CurrenciesUpdatePopup", "CurrenciesUpdatePopup");
    player.Tap("Ok");
    player.Settle();
    // Nothing in the app opens the store-front offers, so they are opened
    // the way the screen manager opens any screen, over the loaded shop.
    GlobalUIManager::Instance()->TryShowObject<OffersScreen>(false);
    player.WaitForScreen<OffersScreen>();
    Shoot("Offers");
    GoHome();
}

// A first game: the tournament's bot choice, the advertising consent, a
// whole question turn (each question looked at), and what follows it.
TEST_F(LayoutCheck, AGameTurn) {
    SignUpByEmail("turn.layout@example.com", "secret-123");
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    ShootPopup("Turn+BotSelectionPopup", "BotSelectionPopup");
    player.Tap("Slow Joe");
    ShootPopup("Turn+IDFAPopup", "IDFAPopup");
    player.Tap("Accept");

    player.WaitForScreen<ChallengeScreen>();
    const auto onQuestionScreen = [this] {
        return dynamic_cast<ChallengeScreen*>(player.CurrentScreen()) != nullptr;
    };
    for (int question = 0; onQuestionScreen(); ++question) {
        std::string answer;
        player.WaitUntil("a question to answer, or the end of the turn", [&] {
            if (!onQuestionScreen())
                return true;
            answer = RightAnswerShown();
            return !answer.empty() && player.Sees(answer);
        });
        if (answer.empty())
            break;
        if (question == 0)
            Shoot("Question");
        else
            LookAgain("Question");
        // The second question is left to run out: the notice it ends in.
        if (question == 1) {
            ShootPopup("Question+TimeIsUpPopup", "Time is up!");
            player.TapIn("TimeIsUpPopup", "continue");
            continue;
        }
        player.Tap(answer);
    }
    player.WaitForScreen<GameModeScreen>();
    Shoot("GameMode");
    player.Tap("Fight");
    player.WaitForScreen<FightScreen>();
    // The fight goes through the questions on its own; looked at on one.
    player.WaitUntil("the fight's first question", [this] {
        return player.SeesCaption("Question 1 of 7");
    });
    Shoot("Fight");
    player.WaitForScreen<ChallengeResultScreen>();
    Shoot("Result");
    // A tournament game offers no rematch and no video: Continue stands
    // alone, in the middle.
    engine::GameObject* result = player.CurrentScreen()->gameObject();
    engine::GameObject* continueButton = result->Find("Buttons/Continue");
    ASSERT_NE(continueButton, nullptr);
    const engine::Rect button = toolkit::RectTransform::Of(continueButton)->worldRect();
    const engine::Rect screen = toolkit::RectTransform::Of(result)->worldRect();
    EXPECT_NEAR(button.x + button.width / 2, screen.x + screen.width / 2, 1);
    player.Tap("Continue");
    // A won game offers to share it.
    ShootPopup("Result+ChallengeSharePopup", "ChallengeSharePopup");
    player.Tap("Close");
    player.WaitForScreen<TournamentScreen>();
    player.WaitForCaption("1 game played");
    Shoot("TournamentAfterAGame");
    player.Tap("Back");
    player.WaitForScreen<HomeScreen>();
    // The win was the day's first: its prize is collected before home is looked at.
    player.WaitForPopup("DailyChallengeCompletedPopup");
    player.TapIn("DailyChallengeCompletedPopup", "Collect");
    player.WaitUntil("the day's prize gone", [this] {
        return !player.SeesPopup("DailyChallengeCompletedPopup");
    });
    Shoot("HomeAfterAGame");
}

// A player who gave a name of several words in the profile: where the name
// is shown, it keeps to its box instead of running into what lies below.
TEST_F(LayoutCheck, ALongDisplayName) {
    constexpr const char* kLongName = "Maximilian Alexander Hohenberg";
    SignUpByEmail("long.display.name@example.com", "secret-123");
    player.Whenever("FirstGamePopup", "Later");
    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Profile");
    player.WaitForScreen<ProfileScreen>();
    player.Type("Name", kLongName);
    player.WaitUntil("the new name stored", [&] {
        return UserManager::PlayerData()->user->name == kLongName;
    });
    GoHome();
    Shoot("LongName+Home");

    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    player.WaitForPopup("BotSelectionPopup");
    player.Tap("Slow Joe");
    PlayTurn(Answers::Right);
    player.WaitForScreen<GameModeScreen>();
    player.Tap("Fight");
    player.WaitForScreen<FightScreen>();
    player.WaitUntil("the fight's first question", [this] {
        return player.SeesCaption("Question 1 of 7");
    });
    Shoot("LongName+Fight");
    player.WaitForScreen<ChallengeResultScreen>();
    Shoot("LongName+Result");
    player.Tap("Continue");
    ShootPopup("LongName+ChallengeSharePopup", "ChallengeSharePopup");
}

// A player with a friend (long names on both sides), games in every state
// between them and a chat: the lists full.
TEST_F(LayoutCheck, AFriendsGamesAndChat) {
    using device::HttpMethod;
    SignUpByEmail("a.rather.long.address.for.a.name@example.com", "secret-123");
    const std::string me = UserManager::PlayerData()->access_token;
    const std::string myId = UserManager::PlayerData()->user->id;
    const nlohmann::json friendAccount = LongNamedOtherPlayer();
    const std::string friendToken = friendAccount["access_token"];
    const std::string friendId = friendAccount["user"]["id"];
    DecidedGame(me, friendToken, friendId, kGeneralKnowledge);
    DecidedGame(me, friendToken, friendId, kSpace);
    // One game waits for the friend, one for this player.
    const nlohmann::json theirs = Call(me, HttpMethod::Post, "/games",
                                             {{"user_id", friendId}, {"topic_id", kCapitals}});
    PlayTurn(me, theirs["id"]);
    const nlohmann::json mine = Call(friendToken, HttpMethod::Post, "/games",
                                           {{"user_id", myId}, {"topic_id", kHumanBody}});
    PlayTurn(friendToken, mine["id"]);
    for (const char* message :
         {"Another round?", "That last question on capitals was a hard one, I had to guess "
                            "between two cities that I have never been to. Rematch tomorrow?",
          "Found it: https://quiz.example.com/questions/capitals/the-one-with-two-cities"})
        Call(friendToken, HttpMethod::Post, "/chat", {{"to", myId}, {"message", message}});

    // The friend's moves arrive as push messages; the first is looked at.
    ShootPopup("Full+FightingPopup", "FightingPopup");
    // The fights come first, then the friend's challenge.
    player.WaitUntil("the friend's challenge", [this] {
        if (player.SeesPopup("ChallengedPopup"))
            return true;
        if (player.SeesPopup("FightingPopup") && player.Sees("later"))
            player.Tap("later");
        return false;
    });
    ShootPopup("Full+ChallengedPopup", "ChallengedPopup");
    player.Tap("later");
    player.Settle();
    Shoot("FullHome");
    Visit("Games", typeid(GamesScreen), "FullGames");
    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    Shoot("FullLeaderboard");
    GoHome();

    // With a friend to pick, the opponents' lists and their cards grow.
    player.Tap("Play");
    player.WaitUntil("the friend in the play-now list", [this] { return player.Sees("Random"); });
    player.Settle();
    ShootPopup("Full+PlayNowPopup", "PlayNowPopup");
    player.PressBack();
    player.Settle();
    GameManager::set_Topic(TopicsManager::DefaultFirstGameTopic());
    toolkit::UIPopup* picker = toolkit::UIPopup::GetPopup("OpponentSelectionPopup");
    ASSERT_NE(picker, nullptr);
    picker->gameObject()->GetComponentInChildren<OpponentSelectionPopup>(true)->Show(false);
    player.Settle();
    ShootPopup("Full+OpponentSelectionPopup", "OpponentSelectionPopup");
    player.TapIn("OpponentSelectionPopup", "close");
    player.Settle();

    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    Shoot("FullChat");
    player.Tap("ConversationRow");
    player.WaitForCaption("Another round?");
    Shoot("FullConversation");
    // A reply longer than the field shows its end while it is typed.
    player.Type("Write a message...",
                "I have never been to either of them, but I remember the one with the big "
                "river and the bridges from a film, so next time I will know it. Rematch!");
    Shoot("FullConversation+LongReply");
    player.Tap("Play");
    player.WaitForScreen<FriendGamesScreen>();
    Shoot("FullFriendGames");
    player.Tap("History");
    player.WaitForScreen<HistoryScreen>();
    player.WaitForCaption("Space");
    Shoot("FullHistory");
    player.Tap("Replay");
    ShootPopup("FullHistory+GameModePopup", "GameModePopup");
    player.Tap("Classic");
    auto* replay = player.WaitForScreen<ChallengeHistoryScreen>();
    // The rows come one by one on the screen's timer while the list scrolls
    // along: the shot is of the list once every row is in and it has come
    // to rest with Continue under it.
    const engine::Ref<ChallengeHistoryScreen> shown(replay);
    player.WaitUntil("every row of the replay in and the list at rest", [shown] {
        if (!shown || shown->rows().empty() || !shown->continueButtonUiView ||
            !shown->continueButtonUiView->IsVisible())
            return false;
        const toolkit::TweenPtr& scroll = shown->scrollTween();
        return std::all_of(shown->rows().begin(), shown->rows().end(),
                           [](const auto& row) { return row->IsAnimated; }) &&
               (!scroll || !scroll->IsPlaying());
    });
    Shoot("FullClassicReplay");
}

}  // namespace

namespace {

// The search for a player by username, from the games screen: a name too
// short for one, a name nobody has, and a friend's, whose games it opens.
TEST_F(LayoutCheck, ASearchForAPlayer) {
    using device::HttpMethod;
    SignUpByEmail("search.layout@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    const nlohmann::json other = LongNamedOtherPlayer();
    const std::string username = other["user"]["username"];

    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.Tap("Search");
    ShootPopup("Games+SearchUserPopup", "SearchUserPopup");
    player.Type("Username", UserManager::PlayerData()->user->username);
    // The search button, shown once a name is typed, at the field's end.
    ShootPopup("Games+SearchUserPopup+Typed", "SearchUserPopup");
    player.TapIn("SearchUserPopup", "Search");
    ShootPopup("Search+OneOptionNoSubtitleShortPopup", "OneOptionNoSubtitleShortPopup");
    player.Tap("Ok");
    player.Type("Username", "nobodyhere");
    player.TapIn("SearchUserPopup", "Search");
    ShootPopup("Search+NoUserFoundNotificationPopup", "NoUserFoundNotificationPopup");
    player.TapIn("NoUserFoundNotificationPopup", "Ok");
    player.Type("Username", username);
    player.TapIn("SearchUserPopup", "Search");
    ShootPopup("Search+UserFoundNotificationPopup", "UserFoundNotificationPopup");
    player.Tap("Challenge");
    player.WaitForScreen<FriendGamesScreen>();
    ASSERT_NE(GameManager::Opponent(), nullptr);
    EXPECT_EQ(GameManager::Opponent()->id, other["user"]["id"]);

    // A first turn against them, after which the game waits for them.
    player.Tap("Space");
    PlayTurn();
    player.WaitForScreen<ChallengeCompleteScreen>();
    Shoot("ChallengeComplete");
}

}  // namespace

namespace {

// What another player does to this player's games, as it arrives: a
// challenge declined, a reminder to play, a game given up; and this
// player's own reminder from the games list.
TEST_F(LayoutCheck, ASecondPlayersMoves) {
    using device::HttpMethod;
    SignUpByEmail("a.rather.long.address.for.a.name@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    const std::string me = UserManager::PlayerData()->access_token;
    const std::string myId = UserManager::PlayerData()->user->id;
    const nlohmann::json other = LongNamedOtherPlayer();
    const std::string theirToken = other["access_token"];
    const std::string theirId = other["user"]["id"];

    // This player's challenge, declined.
    const nlohmann::json declined = Call(me, HttpMethod::Post, "/games",
                                         {{"user_id", theirId}, {"topic_id", kHumanBody}});
    PlayTurn(me, declined["id"]);
    Call(theirToken, HttpMethod::Post, "/games/" + declined["id"].get<std::string>() + "/cancel");
    ShootPopup("Home+OpponentDeclinedPopup", "OpponentDeclinedPopup");
    player.TapIn("OpponentDeclinedPopup", "Ok");

    // Their challenge, then their reminder of it.
    const nlohmann::json nudging = Call(theirToken, HttpMethod::Post, "/games",
                                        {{"user_id", myId}, {"topic_id", kHumanBody}});
    PlayTurn(theirToken, nudging["id"]);
    player.WaitForPopup("ChallengedPopup");
    player.Tap("later");
    Call(theirToken, HttpMethod::Post, "/games/" + nudging["id"].get<std::string>() + "/nudge");
    ShootPopup("Home+NudgedPopup", "NudgedPopup");
    player.TapIn("NudgedPopup", "Later");

    // A game this player has played, given up by them.
    const nlohmann::json forfeited = Call(me, HttpMethod::Post, "/games",
                                          {{"user_id", theirId}, {"topic_id", kCapitals}});
    PlayTurn(me, forfeited["id"]);
    Call(theirToken, HttpMethod::Post, "/games/" + forfeited["id"].get<std::string>() + "/accept");
    Call(theirToken, HttpMethod::Post, "/games/" + forfeited["id"].get<std::string>() + "/forfeit");
    // The game given up is this player's first win of the day: its prize
    // comes with it.
    player.WaitForPopup("DailyChallengeCompletedPopup");
    player.TapIn("DailyChallengeCompletedPopup", "Collect");
    ShootPopup("Home+OpponentForfeitedPopup", "OpponentForfeitedPopup");
    player.TapIn("OpponentForfeitedPopup", "Ok");

    // This player's reminder, from the game waiting for them.
    const nlohmann::json waiting = Call(me, HttpMethod::Post, "/games",
                                        {{"user_id", theirId}, {"topic_id", kSpace}});
    PlayTurn(me, waiting["id"]);
    player.Settle();
    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("OpponentTurnBlock", "Nudge");
    ShootPopup("Games+OneOptionPopup", "OneOptionPopup");
    player.Tap("OK");
    player.Settle();

    // Their message, and the warning before blocking them.
    Call(theirToken, HttpMethod::Post, "/chat", {{"to", myId}, {"message", "Hurry up!"}});
    player.TapIn("NavigationBar", "Chat");
    player.WaitForScreen<ChatScreen>();
    player.Tap("ConversationRow");
    player.WaitForCaption("Hurry up!");
    player.Tap("Block");
    ShootPopup("Chat+TwoOptionsRedButtonHighPopup", "TwoOptionsRedButtonHighPopup");
    player.Tap("Cancel");
}

}  // namespace

namespace {

// What the settings lead to: the ad-removal offer, the push switch's way to
// the phone's settings, the terms; then signed out, the password reset.
TEST_F(LayoutCheck, FromTheSettings) {
    SignUpByEmail("settings.layout@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Remove ads");
    ShootPopup("Settings+AdsPopup", "AdsPopup");
    player.TapIn("AdsPopup", "Button1");
    // No store on this machine: the offer says so in words.
    player.WaitForPopup("OneOptionNoSubtitleShortPopup");
    player.Tap("Ok");
    player.Settle();

    // Push messages were asked for at the sign-up; from then on only the
    // phone's settings can change them.
    player.TapIn("PushNotifications", "Switch");
    ShootPopup("Settings+TwoOptionsPopup", "TwoOptionsPopup");
    player.Tap("NO");
    player.Settle();

    // No control opens the terms screen (the terms are a web page), so it
    // is opened the way the screen manager opens any screen.
    GlobalUIManager::Instance()->TryShowObject<TermsAndConditionsScreen>(false);
    player.WaitForScreen<TermsAndConditionsScreen>();
    Shoot("Terms");
    player.Tap("Back");
    player.WaitForScreen<SettingsScreen>();

    player.Tap("Sign out");
    player.WaitForScreen<LoginScreen>();
    FromTheChoiceToTheEmailSignIn();
    player.Tap("Forgot your password?");
    ShootPopup("SignIn+SingleInputFieldPopup", "SingleInputFieldPopup");
}

}  // namespace

namespace {

// A friend's statistics from a game of theirs, a topic's card and its board
// shared, and the player's own statistics card.
TEST_F(LayoutCheck, StatisticsAndTheirCards) {
    using device::HttpMethod;
    SignUpByEmail("a.rather.long.address.for.a.name@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    const nlohmann::json other = LongNamedOtherPlayer();
    DecidedGame(UserManager::PlayerData()->access_token, other["access_token"],
                other["user"]["id"], kGeneralKnowledge);
    PutOffGameMessages();

    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("HistoryBlock", "@bartholomewwitharathe");
    player.WaitForScreen<UserStatsScreen>();
    player.WaitForCaption("Details");
    Shoot("UserStats");
    // The card's buttons lie further down the list: a stroke brings them up.
    player.Swipe(0, 300);
    player.Settle();
    player.TapIn("TopicStatsCard", "Share");
    ShootPopup("UserStats+TopicStatsSharePopup", "TopicStatsSharePopup");
    player.TapIn("TopicStatsSharePopup", "Continue");
    player.Settle();
    // A topic's board is shared from the player's own statistics: the
    // world board leads there.
    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    player.Tap("@aratherlongaddressfor");
    player.WaitForScreen<UserStatsScreen>();
    player.WaitForCaption("Character");
    player.Swipe(0, 300);
    player.Settle();
    player.Tap("Details");
    player.WaitForScreen<TopicStatsScreen>();
    player.WaitForCaption("10 points");
    Shoot("TopicStats");
    player.Tap("Share");
    ShootPopup("TopicStats+TopicGeneralStatsSharePopup", "TopicGeneralStatsSharePopup");
    player.TapIn("TopicGeneralStatsSharePopup", "Continue");
    player.Settle();

    // Nothing in the app opens the card of the player's overall statistics
    // yet; it is filled and shown through the popup framework as any
    // opener would.
    toolkit::UIPopup* card = toolkit::UIPopup::GetPopup("GeneralStatsSharePopup");
    ASSERT_NE(card, nullptr);
    std::vector<std::shared_ptr<TopicData>> topics;
    for (const auto& [id, topic] : TopicsManager::GeneralTopics())
        if (topics.size() < 3)
            topics.push_back(topic);
    auto ranks = std::make_shared<RankData>();
    ranks->world = 2;
    ranks->local = 1;
    ranks->network = 1;
    card->gameObject()->GetComponentInChildren<GeneralStatsSharePopup>(true)->SetData(
        UserManager::PlayerData()->user, topics, ranks);
    card->Show();
    ShootPopup("GeneralStatsSharePopup", "GeneralStatsSharePopup");
}

}  // namespace

namespace {

// Ways to a game and the notes along them: the topics' information, a help
// article, the play-now popup and its invitation, and the opponent picker
// with its note on the robot player.
TEST_F(LayoutCheck, WaysToAGame) {
    SignUpByEmail("ways.layout@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    player.TapIn("NavigationBar", "Topics");
    player.WaitForScreen<TopicsScreen>();
    player.Tap("InfoButton");
    ShootPopup("Topics+SimpleMessagePopup", "SimpleMessagePopup");
    player.TapIn("SimpleMessagePopup", "Button1");
    player.Settle();
    GoHome();

    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Help");
    player.WaitForScreen<HelpScreen>();
    player.Tap("Rule book");
    ShootPopup("Help+OneOptionNoSubtitlePopup", "OneOptionNoSubtitlePopup");
    player.TapIn("OneOptionNoSubtitlePopup", "Button1");
    player.Settle();
    GoHome();

    player.Tap("Play");
    ShootPopup("Home+PlayNowPopup", "PlayNowPopup");
    // A desktop has no Facebook to link: the one big invite stands for both.
    player.TapIn("PlayNowPopup", "invite_big");
    ShootPopup("PlayNow+FriendInvitePopup", "FriendInvitePopup");
    player.PressBack();
    player.Settle();
    player.PressBack();
    player.Settle();

    // No screen of the app opens the opponent picker; an opener sets the
    // topic and shows it, as here.
    GameManager::set_Topic(TopicsManager::DefaultFirstGameTopic());
    toolkit::UIPopup* picker = toolkit::UIPopup::GetPopup("OpponentSelectionPopup");
    ASSERT_NE(picker, nullptr);
    picker->gameObject()->GetComponentInChildren<OpponentSelectionPopup>(true)->Show(false);
    ShootPopup("OpponentSelectionPopup", "OpponentSelectionPopup");
    player.TapIn("OpponentSelectionPopup", "bot_info");
    ShootPopup("OpponentSelection+JOEPopup", "JOEPopup");
}

}  // namespace

namespace {

// Coins run short: spent on another phone while this one still shows them,
// then, from the next start on, gone here too: the shop, a character, the
// tournament's entry and the video that would earn it.
TEST_F(LayoutCheck, CoinsRunShort) {
    using device::HttpMethod;
    SignUpByEmail("coins.layout@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    const std::string me = UserManager::PlayerData()->access_token;
    // On the player's other phone: every coin spent on power-ups.
    for (int i = 0; i < 2; ++i)
        Call(me, HttpMethod::Post, "/store/exchange/coins", {{"id", "exchange-ff-2"}});

    // This phone still shows the coins: the server turns the entry down.
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    player.WaitForPopup("BotSelectionPopup");
    player.Tap("Slow Joe");
    ShootPopup("Tournament+FreeRewardPopup", "FreeRewardPopup");
    // The server's reason, then the way to earn the coins, once.
    EXPECT_EQ(player.ReadLabel("FreeRewardPopup", "Message"),
              "You need 50 coins to enter.\nYou can earn coins watching the ad!");
    player.TapIn("FreeRewardPopup", "later");
    player.Settle();
    // The next start loads the wallet as it stands.
    RestartServerAndApp();
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    player.WaitForScreen<HomeScreen>();

    player.TapIn("NavigationBar", "Shop");
    player.WaitForScreen<ShopScreen>();
    player.Tap("All offers");
    player.Tap("50/50");
    player.Settle();
    player.Tap("Exchange1");
    ShootPopup("Shop+OneOptionWithClosePopup", "OneOptionWithClosePopup");
    player.Tap("Get more coins");
    player.Settle();
    GoHome();

    player.TapIn("NavigationBar", "Characters");
    player.WaitForScreen<CharacterScreen>();
    player.Tap("Zombie Boy");
    player.Tap("Select");
    ShootPopup("Characters+NotEnoughCurrencyPopup", "NotEnoughCurrencyPopup");
    player.TapIn("NotEnoughCurrencyPopup", "Close");
    player.Settle();
    GoHome();

    // With no coins the entry offers a video; the video's reward arrives.
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    player.WaitForPopup("BotSelectionPopup");
    player.Tap("Slow Joe");
    ShootPopup("Tournament+FreeCoinsPopup", "FreeCoinsPopup");
    player.Tap("Later");
}

}  // namespace

namespace {

// The next start on this machine: the preloader signing the player in.
TEST_F(LayoutCheck, TheNextStart) {
    SignUpByEmail("start.layout@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    // The sign-in's answer is held, so the preloader is looked at while it
    // waits for it.
    const std::shared_ptr<localserver::AnswerGate> signIn =
        server.Hold("POST", "/users/email/login");
    world.Restart();
    PointAt(server);
    StartApp();
    player.WaitForScreen<PreloaderScreen>();
    Shoot("Preloader");
    signIn->Open();
    player.WaitForScreen<HomeScreen>();
}

// A new player by Facebook: the consent asked first, the first game to its
// end and what follows it at home (with the friends' reward), then a second
// game: the resign question, the offer to remove ads after an ad, and the
// request for a rating.
TEST_F(LayoutCheck, AFirstGameAndTheNext) {
    // On a phone with Facebook, whose dialog answers as a player who signs
    // in would.
    device::SimulatedFacebookClient& facebook = RestartOnAPhoneWithFacebook();
    ToTheSignInChoice();
    facebook.ScriptLoginSuccess({"fb-layout-token", "fb-layout-user",
                                  std::chrono::system_clock::now() + std::chrono::hours(2)});
    player.Tap("Continue with Facebook");
    ShootPopup("Login+TwoOptionsHighPopup", "TwoOptionsHighPopup");
    player.Tap("Accept");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("FirstGamePopup");
    player.Tap("Character2");
    player.Tap("play");
    WinTheTurnAndWatchTheFight();
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.Tap("close");
    player.WaitForScreen<HomeScreen>();
    // The day's first win: its prize comes before or after this popup.
    player.Whenever("DailyChallengeCompletedPopup", "Collect");
    ShootPopup("Home+FirstPostFightPopup", "FirstPostFightPopup");
    player.Tap("continue");
    player.WaitForScreen<CharacterScreen>();
    GlobalUIManager::Instance()->TryShowObject<HomeScreen>(true);
    player.WaitForScreen<HomeScreen>();
    // Signed up through Facebook with coins from friends already there.
    ShootPopup("Home+FreeCoinsHighPopup", "FreeCoinsHighPopup");
    player.TapIn("FreeCoinsHighPopup", "Continue");
    player.Settle();

    // The first game used a 50/50: the second begins with the note that
    // they run low.
    player.Whenever("Running low!", "play");
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    player.WaitForPopup("BotSelectionPopup");
    player.Tap("Slow Joe");
    player.WaitForScreen<ChallengeScreen>();
    player.Tap("Resign");
    ShootPopup("Question+TwoOptionsRedButtonPopup", "TwoOptionsRedButtonPopup");
    player.Tap("Continue");
    WinTheTurnAndWatchTheFight();
    // A player who has seen nine ads: the next one ends in the offer to
    // remove them.
    AdsManager::set_InterstitialAdsCounter(AdsManager::AdRemoveReminder - 1);
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.Tap("close");
    ShootPopup("Result+AdRemovalPopup", "AdRemovalPopup");
    player.Tap("Not now");
    ShootPopup("AfterASecondGame+RatingPopup", "RatingPopup");
    // The answer that likes the app, the first, is the one that stands out
    // in green; the other is the quiet grey.
    const std::vector<toolkit::UIButton*>& answers = player.WaitForPopup("RatingPopup")->buttons();
    ASSERT_EQ(answers.size(), 2u);
    const engine::Color yes = answers[0]->gameObject()->GetComponent<toolkit::Image>()->color();
    const engine::Color no = answers[1]->gameObject()->GetComponent<toolkit::Image>()->color();
    EXPECT_GT(yes.g - std::max(yes.r, yes.b), 0.2f);
    EXPECT_LT(std::abs(no.g - no.r), 0.05f);
}

}  // namespace

namespace {

// What the game sends outside any game, as it arrives: a friend who joined,
// a reward for a new connection, the day's challenge won and a tournament's
// prize (the server credits what each announces).
TEST_F(LayoutCheck, MessagesFromTheGame) {
    using device::HttpMethod;
    SignUpByEmail("a.rather.long.address.for.a.name@example.com", "secret-123");
    // The first game is put off on every arrival at home.
    player.Whenever("FirstGamePopup", "Later");
    const std::string myId = UserManager::PlayerData()->user->id;
    const nlohmann::json other = LongNamedOtherPlayer();
    const nlohmann::json& newcomer = other["user"];
    const auto coins = [](int amount) {
        return nlohmann::ordered_json::array({{{"type", "coins"}, {"amount", amount}}});
    };

    LiveServer().Announce(myId, "friend_signup",
                          {{"user_id", newcomer["id"]}, {"name", newcomer["username"]}});
    ShootPopup("Home+FriendSignedUpPopup", "FriendSignedUpPopup");
    player.TapIn("FriendSignedUpPopup", "Later");

    LiveServer().Announce(myId, "new_connection_rewarded",
                          {{"user", newcomer}, {"rewards", coins(500)}});
    ShootPopup("Home+NewConnectionRewardedPopup", "NewConnectionRewardedPopup");
    player.TapIn("NewConnectionRewardedPopup", "Later");

    LiveServer().Announce(myId, "daily_challenge_completed",
                          {{"wins", 5}, {"rewards", coins(100)}});
    ShootPopup("Home+DailyChallengeCompletedPopup", "DailyChallengeCompletedPopup");
    player.TapIn("DailyChallengeCompletedPopup", "Collect");

    LiveServer().Announce(myId, "tournament_rewarded",
                          {{"rank", 2},
                           {"topic", {{"id", kSpace}, {"title", "Space"}}},
                           {"rewards", coins(250)}});
    ShootPopup("Home+TournamentRewardPopup", "TournamentRewardPopup");
    player.TapIn("TournamentRewardPopup", "Collect");
    player.Settle();
}

}  // namespace
