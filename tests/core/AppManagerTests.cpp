/*
 * Takes the app root through its life: start-up in two halves, pausing, background music, ads
 * ending, sign-out on an authorization error, and quitting. The first half of start-up runs while
 * the root is created; the second follows one frame after the scene starts, and its device line,
 * ready event and music wait for the back end. The back-end flag and the stored settings are
 * therefore put in place before the scene is built. Results are read from recording device
 * services and from the log, whose line order also shows the order of events.
 */
#include <gtest/gtest.h>

#include "AccountScreensScene.h"
#include "AppRootFixture.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/CloudServicesManager.h"
#include "accounts/PreloaderScreen.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "data/JsonRecord.h"
#include "data/ScoreData.h"
#include "data/UserFullData.h"
#include "device/PreferenceStore.h"
#include "device/SqlitePreferenceStore.h"
#include "economy/AdsManager.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"

namespace {

using AdResult = AdsManager::AdResult;

// The opening of the line written once the back end is ready; counting it tells whether that step
// ran, and how often.
constexpr const char* kDeviceLine = "App Manager :: App version: ";

// Position of the first log line that contains the fragment, so that two positions can be compared
// for order. A missing line gives -1, which sorts before every real one, so the line's presence
// needs a check of its own.
int IndexOf(const testsupport::LogRecorder& log, const std::string& fragment) {
    const auto& lines = log.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(fragment) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

class AppManagerTest : public AppRootTest {
protected:
    // Sets the back-end flag before building, so that start-up finds it as given. The handler can
    // be added after the build, because the ready event comes in a later frame at the earliest.
    void StartWithBackEnd(bool ready) {
        CloudServicesManager::IsCloudServicesInitialized = ready;
        BuildScene();
        AppManager::OnAppReadyToStart += [this] {
            // A marker among the manager's own lines, so that a test can see where in the sequence
            // the event was raised.
            engine::Debug::Log("(ready to start raised)");
            ++readyEvents;
        };
    }
    int readyEvents = 0;
};

TEST_F(AppManagerTest, TheFirstHalfOfStartUpRunsWhenTheAppRootIsCreated) {
    // Logging is switched off beforehand, so the check below proves that creating the root
    // switches it on.
    engine::Debug::SetLogEnabled(false);
    StartWithBackEnd(true);
    // No frame has run yet, so this request and the subscriptions below belong to creation itself.
    // A count of one also rules out a double subscription.
    EXPECT_EQ(advertisingId.requestCount(), 1);
    EXPECT_EQ(AdsManager::OnInterstitialAdStateChange.Count(), 1u);
    EXPECT_EQ(AdsManager::OnRewardedAdStateChange.Count(), 1u);
    EXPECT_EQ(AdsManager::OnOfferwallStateChange.Count(), 1u);
    EXPECT_EQ(ApiManager::OnAuthorizationError.Count(), 1u);
    EXPECT_TRUE(engine::Debug::IsLogEnabled());
    EXPECT_TRUE(UserManager::OnUserAuthChange.HasSubscribers());
    // The second half of start-up has not run, although the back end is ready.
    EXPECT_EQ(log.Count(kDeviceLine), 0);

    // The identifier's answer comes in a later frame.
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains("App Manager :: Advertising Id , tracking enabled: False, error: " +
                             std::string(device::DesktopAdvertisingId::kNotAvailable)));
}

TEST_F(AppManagerTest, ItsDebugLogAfterTheAppRootsEndWritesNothing) {
    StartWithBackEnd(true);
    // The debug flag is on for this root and for the later one, so the difference between the two
    // calls is only that the manager's instance has ended.
    app->_debug = true;
    AppManager::DebugLog("while the root lives");
    EXPECT_TRUE(log.Contains("App Manager :: while the root lives"));
    engine::Object::Destroy(app->gameObject());
    world.RunFrames(1);
    // The scene holds an app root again, but the manager's instance has ended.
    engine::GameObject::Create("Late root")->AddComponent<AppManager>()->_debug = true;
    AppManager::DebugLog("after the end");
    EXPECT_FALSE(log.Contains("after the end"));
}

TEST_F(AppManagerTest, OneFrameAfterTheSceneStartsTheDeviceLineReadyEventAndMusicFollow) {
    // The device values are set before start-up, since the line checked below is put together from
    // them.
    engine::Application::set_version("1.4.2");
    engine::SystemInfo::set_deviceModel("Pixel 4");
    engine::SystemInfo::set_deviceName("Ada's phone");
    engine::SystemInfo::set_operatingSystem("Android OS 10 / API-29 (QKQ1.190910.002)");
    engine::Screen::SetResolution(1080, 2280);
    StartWithBackEnd(true);

    world.RunFrames(1);  // the scene starts
    EXPECT_EQ(log.Count(kDeviceLine), 0);
    EXPECT_EQ(readyEvents, 0);
    EXPECT_EQ(music(), nullptr);
    EXPECT_EQ(haptics.initCount(), 0);

    world.RunFrames(1);
    // The parts of the line run together without separators, as in "1.4.2model:". The API level at
    // its end, 29, is taken from the "API-29" inside the system's description.
    EXPECT_TRUE(log.Contains(
        "App Manager :: App version: 1.4.2model: Pixel 4device name: Ada's phoneresolution: "
        "1080 x 2280OS version: Android OS 10 / API-29 (QKQ1.190910.002)Android API level: 29"));
    EXPECT_EQ(readyEvents, 1);
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_TRUE(music()->loop());
    EXPECT_EQ(haptics.initCount(), 1);
    // Compares places in the log: the device line comes first, then the ready event, then the
    // music, so a handler of the event runs before the music starts.
    const int deviceLine = IndexOf(log, kDeviceLine);
    const int ready = IndexOf(log, "(ready to start raised)");
    const int musicLine = IndexOf(log, "App Manager :: Initiate new BG music controller");
    EXPECT_LT(deviceLine, ready);
    EXPECT_LT(ready, musicLine);
    EXPECT_TRUE(
        log.Contains("App Manager :: audio source: " + std::to_string(music()->audioSourceId()) +
                     ", clip: " + music()->clipName() +
                     " in use: True, is muted: False, is paused: False, play progress: 0"));

    // Further frames must not repeat the step: both counts stay at one.
    world.RunFrames(10);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_EQ(log.Count(kDeviceLine), 1);
}

TEST_F(AppManagerTest, WithTheBackEndNeverReadyThereIsNoDeviceLineNoReadyEventAndNoMusic) {
    StartWithBackEnd(false);
    // With a ready back end two frames are enough, so thirty leave no doubt that the step is being
    // held back and not just late.
    world.RunFrames(30);
    EXPECT_EQ(log.Count(kDeviceLine), 0);
    EXPECT_EQ(readyEvents, 0);
    EXPECT_EQ(music(), nullptr);
    EXPECT_EQ(haptics.initCount(), 1);  // the rest of start-up still runs

    // Switching the music on in the settings starts it.
    SettingsManager::SetMusicState(true);
    // The settings switch makes the player itself, so this way to the music does not depend on the
    // back end.
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->isPlaying());
}

TEST_F(AppManagerTest, ABackEndThatBecomesReadyLaterRunsInitThen) {
    StartWithBackEnd(false);
    world.RunFrames(5);
    // The flag is set before the event is raised. The step runs inside the event call: the checks
    // below pass without another frame.
    CloudServicesManager::IsCloudServicesInitialized = true;
    CloudServicesManager::OnCloudServicesReady();
    EXPECT_EQ(readyEvents, 1);
    EXPECT_EQ(log.Count(kDeviceLine), 1);
    ASSERT_NE(music(), nullptr);
}

TEST_F(AppManagerTest, TheMusicSwitchOffAtStartLeavesTheMusicUnstarted) {
    // A stored 0 means the music is off. It is written before the build, so that start-up already
    // finds it.
    preferences().SetInt(SettingsManager::MUSIC_STATUS_KEY, 0);
    StartWithBackEnd(true);
    world.RunFrames(2);
    // The switch holds back the music alone; the ready event is still raised.
    EXPECT_EQ(readyEvents, 1);
    EXPECT_EQ(music(), nullptr);
}

TEST_F(AppManagerTest, TheSdkLevelIsTheNumberAfterApiDash) {
    // The level is the two characters after "API-", so "API-29" gives 29. Anything that does not
    // yield a two-digit number falls back to 20, as "API-3" does at the end of the text.
    const std::pair<const char*, int> cases[] = {
        {"Android OS 10 / API-29 (QKQ1.190910.002/V11.0.3.0)", 29},
        {"Android OS 8.1.0 / API-27 (OPM1)", 27},
        {"Linux 6.1 Debian GNU/Linux 12", 20},  // no "API"
        {"Android OS / API-ab (X)", 20},        // not digits
        {"Android OS / API-3", 20},             // only one character left
        {"Android OS / API 29", 20},            // no dash
        {"", 20},
    };
    for (const auto& [description, level] : cases) {
        engine::SystemInfo::set_operatingSystem(description);
        EXPECT_EQ(AppManager::GetSDKLevel(), level) << description;
    }
    BuildScene();
    // The description is changed after the build and again between the calls, so each answer is
    // worked out anew. The border lies between 28, which is false, and 29, which is true.
    engine::SystemInfo::set_operatingSystem("Android OS 10 / API-29");
    EXPECT_TRUE(AppManager::IsAndroidX());
    engine::SystemInfo::set_operatingSystem("Android OS 9 / API-28");
    EXPECT_FALSE(AppManager::IsAndroidX());
    EXPECT_TRUE(log.Contains("App Manager :: Is AndroidX? True"));
    EXPECT_TRUE(log.Contains("App Manager :: Is AndroidX? False"));
}

TEST_F(AppManagerTest, PausingTwiceThenUnpausingOnceGivesTimeScaleOne) {
    BuildScene();
    AppManager::Pause();
    // Pauses are not counted. The second changes nothing and logs nothing, so a single unpause
    // brings time back, and an extra unpause is just as silent.
    AppManager::Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(log.Count("App Manager :: Paused :: Timescale set to 0"), 1);
    AppManager::Unpause();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    AppManager::Unpause();
    EXPECT_EQ(log.Count("App Manager :: Unpaused :: Timescale set to 1"), 1);
}

TEST_F(AppManagerTest, AnAdEndingResumesTimeAndTheMusicItPaused) {
    StartWithBackEnd(true);
    world.RunFrames(2);
    // Each of the three ad events has to undo the pause by itself, so time and music are stopped
    // again in every round.
    for (const engine::Event<AdResult>* event :
         {&AdsManager::OnInterstitialAdStateChange, &AdsManager::OnRewardedAdStateChange,
          &AdsManager::OnOfferwallStateChange}) {
        // What the ads manager does before an ad goes on screen.
        AppManager::Pause();
        AppManager::PauseUnpauseBackgroundMusic(true);
        ASSERT_TRUE(music()->isPaused());
        (*event)(AdResult::Closed);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(music()->isPlaying());
    }
    // Three of each, one pair for every ad event.
    EXPECT_EQ(log.Count("App Manager :: Pause BG music"), 3);
    EXPECT_EQ(log.Count("App Manager :: Unpause BG music"), 3);
}

TEST_F(AppManagerTest, AnAdEndingWhileTheMusicSwitchIsOffLeavesTheMusicAsItIs) {
    StartWithBackEnd(true);
    world.RunFrames(2);
    AppManager::PauseUnpauseBackgroundMusic(true);  // paused while the switch was on
    // Writing the key directly changes only the stored switch; a call through the settings could
    // act on the player as well.
    preferences().SetInt(SettingsManager::MUSIC_STATUS_KEY, 0);
    // The two failures count as endings too: time must run again after an ad that did not load or
    // show, or the game would stay frozen.
    for (AdResult result : {AdResult::Closed, AdResult::ErrorOnLoad, AdResult::ErrorOnShow}) {
        AppManager::Pause();
        AdsManager::OnRewardedAdStateChange(result);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(music()->isPaused());
    }
    EXPECT_EQ(log.Count("App Manager :: Unpause BG music"), 0);
}

TEST_F(AppManagerTest, TheMusicPlayerIsMadeOnceReleasedOnDisableAndMadeAnewAfter) {
    BuildScene();
    // No player exists yet, so a request to pause only logs its message and does not create one.
    AppManager::PauseUnpauseBackgroundMusic(true);
    EXPECT_TRUE(
        log.Contains("App Manager :: Nothing to pause or unpause. Background music "
                     "controller is null! Returning..."));
    AppManager::EnableDisableBackgroundMusic(true);
    // Keeping this reference lets the test tell the same player from a new one, and look at the
    // old one after the manager has let it go.
    const auto first = music();
    ASSERT_NE(first, nullptr);
    AppManager::EnableDisableBackgroundMusic(true);  // already playing: nothing
    EXPECT_EQ(music(), first);
    AppManager::PauseUnpauseBackgroundMusic(true);
    AppManager::EnableDisableBackgroundMusic(true);  // paused: plays again
    EXPECT_EQ(music(), first);
    EXPECT_TRUE(first->isPlaying());
    AppManager::EnableDisableBackgroundMusic(false);
    EXPECT_EQ(music(), nullptr);
    EXPECT_FALSE(first->inUse());
    AppManager::EnableDisableBackgroundMusic(false);  // nothing left to stop
    AppManager::EnableDisableBackgroundMusic(true);
    ASSERT_NE(music(), nullptr);
    EXPECT_NE(music(), first);
    EXPECT_TRUE(music()->isPlaying());
    // The counts match the steps above. "Play" appears once, for the paused player. "Kill" appears
    // once, because the second disable finds nothing. "Initiate" appears twice, at the first start
    // and after the release.
    EXPECT_EQ(log.Count("App Manager :: Play BG music"), 1);
    EXPECT_EQ(log.Count("App Manager :: Kill app main BG music"), 1);
    EXPECT_EQ(log.Count("App Manager :: Initiate new BG music controller"), 2);
}

TEST_F(AppManagerTest, VibrateFollowsTheTypeAndDoesNothingWithVibrationOff) {
    BuildScene();
    const VibrationType types[] = {VibrationType::Custom, VibrationType::None, VibrationType::Pop,
                                   VibrationType::Peek};
    // With vibration off, none of the four types reaches the device, not even the one with a
    // length of its own.
    AppManager::IsVibrationEnabled = false;
    for (VibrationType type : types)
        AppManager::Vibrate(type, 500);
    EXPECT_TRUE(haptics.pulses().empty());

    AppManager::IsVibrationEnabled = true;
    for (VibrationType type : types)
        AppManager::Vibrate(type, 600);
    // Only Custom uses the length passed in, here 600. Pop and Peek have fixed lengths of 50 and
    // 100, and None still reaches the device, as its own "nope" call.
    EXPECT_EQ(haptics.pulses(),
              (std::vector<std::string>{"vibrate 600", "nope", "vibrate 50", "vibrate 100"}));
}

TEST_F(AppManagerTest, SleepIsSwitchedThroughTheScreen) {
    BuildScene();
    AppManager::DisableSleep();
    EXPECT_TRUE(screenSleep.keptAwake());
    // Checked twice: the device service was told to keep the screen awake, and the engine's
    // timeout reads back the same choice.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    AppManager::EnableSleep();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::SystemSetting);
}

TEST_F(AppManagerTest, TheSupportMailNamesTheSignedInPlayer) {
    BuildScene();
    const std::string body = "Please describe what you were doing when this bug occured:\n\n";
    // The first mail is sent with nobody signed in: the subject then ends after "by ", with no
    // name.
    AppManager::SendSupportEmail();
    SignInPlayer("ada_l");
    AppManager::SendSupportEmail();
    const std::string prefix = "mailto:" + Constants::SUPPORT_EMAIL() + "?subject=";
    EXPECT_EQ(urlOpener.opened(),
              (std::vector<std::string>{prefix + Helper::MyEscapeURL("Bug reported by ") +
                                            "&body=" + Helper::MyEscapeURL(body),
                                        prefix + Helper::MyEscapeURL("Bug reported by ada_l") +
                                            "&body=" + Helper::MyEscapeURL(body)}));
    // A raw space would break the address, so the escaping has to cover subject and body alike.
    EXPECT_EQ(urlOpener.opened()[1].find(' '), std::string::npos);
    // Each mail sends one design event, whether a player is signed in or not.
    EXPECT_EQ(analytics->Count("design"), 2);
}

TEST_F(AppManagerTest, AnAuthorizationErrorSignsThePlayerOutOnce) {
    BuildScene();
    // This scene holds no screens: the sign-out asks for the preloader in vain
    // (the way back to it is the test below).
    world.ExpectMissingScreen();
    std::vector<bool> broadcasts;
    UserManager::OnUserAuthChange += [&](std::shared_ptr<UserFullData> player, bool signedIn) {
        // A failing ASSERT in a lambda leaves only the lambda, so the record would then be missing
        // from the list and the checks below would fail as well.
        ASSERT_NE(player, nullptr);  // the record is intact during the broadcast
        broadcasts.push_back(signedIn);
    };
    ApiManager::OnAuthorizationError();  // nobody signed in: ignored
    EXPECT_TRUE(broadcasts.empty());

    SignInPlayer();
    ApiManager::OnAuthorizationError();
    EXPECT_EQ(UserManager::PlayerData(), nullptr);
    // The list holds the sign-out alone, which also shows that SignInPlayer puts the player in
    // place without a broadcast.
    EXPECT_EQ(broadcasts, std::vector<bool>{false});
    // Signing out releases the assets nothing references any more.
    EXPECT_EQ(engine::Resources::unloadCount(), 1);
    EXPECT_TRUE(log.Contains("User logout. Delete credentials? False"));

    // Several requests can fail with the same error; the repeats must cause neither another
    // broadcast nor another release of assets.
    ApiManager::OnAuthorizationError();  // the second finds nobody signed in
    EXPECT_EQ(broadcasts, std::vector<bool>{false});
    EXPECT_EQ(engine::Resources::unloadCount(), 1);
}

TEST_F(AppManagerTest, AnAuthorizationErrorHidesTheBusyOverlayAndClosesTheErrorPopupAtOnce) {
    BuildScene();
    // The bare screen manager holds no preloader to return to (see below).
    world.ExpectMissingScreen();
    // Animations and popup templates are loaded first, since the error popup opened below is made
    // from them.
    LoadViewAnimations(std::string(CLIENT_ASSETS_DIR) + "/ui/animations.json");
    RegisterPopupTemplates(std::string(CLIENT_ASSETS_DIR) + "/ui/popups.json");
    engine::GameObject* canvas = toolkit::RectTransform::Create("Canvas")->gameObject();
    canvas->AddComponent<toolkit::Canvas>();
    ProgressUIManager* overlay = BuildProgressOverlay(canvas);
    auto* screens = engine::GameObject::Create("Screens")->AddComponent<GlobalUIManager>();
    world.RunFrames(1);
    int retries = 0;
    screens->ShowConnectionErrorNotification("Quit", "Try again", nullptr, [&] { ++retries; });
    overlay->ShowInfinite("Loading...");
    // Gives the popup and the overlay time to appear, so that the sign-out has something on screen
    // to close.
    world.RunFor(1.0);
    ASSERT_EQ(toolkit::UIPopup::VisiblePopups().size(), 1u);

    SignInPlayer();
    ApiManager::OnAuthorizationError();
    // No frame runs between the error and this check, so the popup must close without playing a
    // hiding animation. The overlay may take its time and is checked a second later.
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty());
    EXPECT_FALSE(GlobalUIManager::IsShowingErrorNotification());
    world.RunFor(1.0);
    EXPECT_FALSE(overlay->IsActive());
    // Closing the popup this way is not a press on its button, so the retry must not run for a
    // player who is being signed out.
    EXPECT_EQ(retries, 0);
}

// The rest of the sign-out: the overlay hides, any error popup and the popup
// on screen close at once, and the preloader shows with the history cleared.
TEST_F(AppManagerTest, AnAuthorizationErrorReturnsToThePreloader) {
    BuildScene();
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    // The account screens are built by the callback, while the UI root is being put together, so
    // that the preloader is there to be found.
    BuildUiRoot(world.world(), [](engine::GameObject* screens) {
        BuildAccountScreens(screens, CLIENT_ASSETS_DIR);
    });
    auto* preloader = world.world().FindObjectOfType<PreloaderScreen>();
    ASSERT_NE(preloader, nullptr);
    world.RunFrames(2);
    SignInPlayer();
    // Moves on to the home screen first; with the preloader still current, the return to it would
    // prove nothing.
    GlobalUIManager::Instance()->TryShowObject<HomeScreen>(true);
    world.RunFor(1.0);
    ASSERT_NE(dynamic_cast<HomeScreen*>(GlobalUIManager::CurrentScreen()), nullptr);
    ProgressUIManager::Instance()->ShowInfinite("Loading...");
    toolkit::UIPopup* notice = toolkit::UIPopup::GetPopup("TwoOptionsPopup");
    ASSERT_NE(notice, nullptr);
    bool noticeHidden = false;
    // Hooked up before the popup shows, to check that a popup closed at once still reports the end
    // of its hiding.
    notice->OnHideFinished += [&] { noticeHidden = true; };
    notice->Show();
    world.RunFor(0.5);
    ASSERT_TRUE(ProgressUIManager::Instance()->IsActive());
    ASSERT_EQ(toolkit::UIPopup::VisiblePopups().size(), 1u);

    ApiManager::OnAuthorizationError();
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty());  // at once, not over the preloader
    EXPECT_TRUE(noticeHidden);
    world.RunFor(1.0);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), preloader);
    EXPECT_TRUE(preloader->IsVisible());
    // With an empty history, going back from the preloader cannot lead to a screen of the player
    // who was signed out.
    EXPECT_TRUE(preloader->previousScreens.empty());
    EXPECT_FALSE(ProgressUIManager::Instance()->IsActive());
    // The preloader starts over, from an empty bar.
    EXPECT_LT(preloader->progress(), 1.0f);
}

TEST_F(AppManagerTest, SignInChangesNothingAndSignOutReleasesUnusedAssets) {
    BuildScene();
    // The handler is called directly and without a player record: only the signed-in flag decides,
    // so null must be harmless both times.
    app->UserAuthChanged(nullptr, true);
    EXPECT_EQ(engine::Resources::unloadCount(), 0);
    app->UserAuthChanged(nullptr, false);
    EXPECT_EQ(engine::Resources::unloadCount(), 1);
}

TEST_F(AppManagerTest, AMemberThatFailsToReadIsLoggedAndTheRestIsRead) {
    BuildScene();
    // "many" cannot be read as a number. The object is still returned, and the member after the
    // bad one gets its value of 3.
    auto score = JsonRecord::Parse<ScoreData>(R"({"wins": "many", "losses": 3})");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->losses, 3);
    const int line = IndexOf(log, "Error on object deserialization.");
    // Stops here when the line is missing, because -1 would be used as an index just below.
    ASSERT_GE(line, 0);
    const std::string& text = log.lines()[line].text;
    EXPECT_NE(text.find("\nMember: <wins>"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPath: <"), std::string::npos) << text;
}

TEST_F(AppManagerTest, PauseAndQuitAreReported) {
    BuildScene();
    world.RunFrames(1);
    world.world().SetApplicationPaused(true);
    world.world().SetApplicationPaused(false);
    // The difference of one means that the two lines stand directly next to each other, pause
    // first.
    EXPECT_EQ(IndexOf(log, "App Manager :: Application paused") + 1,
              IndexOf(log, "App Manager :: Application unpaused"));
    world.world().Quit();
    const auto designs = analytics->Named("design");
    ASSERT_EQ(designs.size(), 1u);
    // Searches the whole event as text, so the check does not depend on which field carries the
    // name.
    EXPECT_NE(designs[0].dump().find("quit_game"), std::string::npos) << designs[0].dump();
}

TEST_F(AppManagerTest, SceneControls) {
    BuildScene();
    engine::GameObject* canvas = world.world().CreateObject("DebugCanvas");
    app->_debugCanvas = canvas;
    // The canvas starts active, so the first switch hides it and the second shows it again.
    app->SwitchDebugCanvas();
    EXPECT_FALSE(canvas->activeSelf());
    app->SwitchDebugCanvas();
    EXPECT_TRUE(canvas->activeSelf());

    preferences().SetInt("any", 1);
    // Clears every stored key, not just the app's own: a key no setter knows is gone too.
    app->ClearPreferences();
    EXPECT_FALSE(preferences().HasKey("any"));
    app->RemoveUnusedAssets();
    EXPECT_EQ(engine::Resources::unloadCount(), 1);
}

}  // namespace
