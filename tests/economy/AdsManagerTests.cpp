/*
 * Drives the ads manager through interstitials, rewarded videos and offerwalls on a scripted
 * mediation service, and checks what it reports, logs and asks of that service. A test signs a
 * player in, scripts how the service will load and show, starts an ad and runs frames until a
 * state event lands in the fixture's vectors. Those reports are then compared with the service's
 * call list, the analytics events and the interstitial counter. The counter also decides when a
 * closed ad is followed by the ad removal offer, which holds the flow until it hides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "device/AdsConsent.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/DesktopAdMediation.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "device/SimulatedFacebookClient.h"
#include "economy/AdsManager.h"
#include "economy/AdsManagerState.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/UiTest.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/ProgressUIManager.h"

namespace {

using AdResult = AdsManager::AdResult;
using IAPType = VirtualGoodsManager::IAPType;
using Mediation = device::ScriptedAdMediation;
using testsupport::ServerAnswer;

// A catalogue with the expected shape and no products in it, enough for VirtualGoodsManager to
// count as initialised.
constexpr const char* kShopBody = R"({"combos": {"iaps": []}, "coins": {"iaps": [], "coins": []}})";

// The ads manager on a scripted mediation service, with the busy overlay,
// the popup templates and the API client on a loopback HTTPS server. The
// test stands in for the app root's resume step, which undoes an ad's pause
// of the game clock on every state event.
class AdsManagerTest : public testsupport::UiTest {
protected:
    // Services are replaced before the AdsManager component is created, because the manager
    // attaches to the installed mediation service when it is enabled. The API address and the
    // trusted certificate also come first, so that requests made later reach the loopback server.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        recorders = device::AnalyticsServices::InstallRecorders();
        facebook =
            &device::Services::Use<device::FacebookClient, device::SimulatedFacebookClient>();
        mediation = &device::Services::Use<device::AdMediation, Mediation>();
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        overlay = BuildProgressOverlay(canvas->gameObject());
        engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        // Without this handler the clock would stay at the zero scale an ad sets, and waits
        // measured in game time after a first ad would not advance.
        for (auto* event :
             {&AdsManager::OnInterstitialAdStateChange, &AdsManager::OnRewardedAdStateChange,
              &AdsManager::OnOfferwallStateChange})
            *event += &AppManager::TryResumeMusic;
        AdsManager::OnInterstitialAdStateChange +=
            [this](AdResult r) { interstitials.push_back(r); };
        AdsManager::OnRewardedAdStateChange += [this](AdResult r) { rewarded.push_back(r); };
        // Besides the result, this notes how many wallet requests the server had seen at the
        // moment of the event. A test can then prove the order of report and refresh, which the
        // final request count can't show.
        AdsManager::OnOfferwallStateChange += [this](AdResult r) {
            offerwalls.push_back(r);
            stateRequestsAtOfferwallEvent = server.RequestsTo("GET", "/users/me-1/state").size();
        };
        world.RunFrames(1);
    }

    // Signs in without a server round trip: the player data is built here, with the consent choice
    // and the ad-free flag the test wants. It is stored in UserManager before the event goes out,
    // so that a listener reading it from there finds the new player.
    void SignIn(bool personalizedAds = true, bool adFree = false) {
        player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me-1";
        player->user->personalized_ads = personalizedAds;
        auto wallet = std::make_shared<CurrenciesData>();
        wallet->ad_free = adFree;
        player->set_Currencies(wallet);
        UserManager::set_PlayerData(player);
        UserManager::OnUserAuthChange.Invoke(player, true);
    }

    // The stored player is cleared before the event, while the event itself still carries the old
    // player object together with false.
    void SignOut() {
        UserManager::set_PlayerData(nullptr);
        UserManager::OnUserAuthChange.Invoke(player, false);
    }

    // Turns each recorded "ad" event into one line of action, ad type and placement, with the
    // error at the end only when the event has one. A load refused by the service gives
    // "FailedShow Interstitial ClaimMissionPrize NoFill", while a load that times out gives
    // "FailedShow Interstitial EndOfReplay".
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> events;
        for (const auto& call : recorders.gameplayAnalytics->Named("ad")) {
            std::string line = call.at("action").get<std::string>() + " " +
                               call.at("ad_type").get<std::string>() + " " +
                               call.at("placement").get<std::string>();
            if (call.contains("error"))
                line += " " + call.at("error").get<std::string>();
            events.push_back(line);
        }
        return events;
    }

    // Runs one interstitial through to its report.
    void PlayInterstitial() {
        // Waiting for growth past this count, not for a non-empty list, lets a test call the
        // helper several times in a row. A failed ASSERT here leaves only the helper, so callers
        // still check the reports themselves.
        const std::size_t before = interstitials.size();
        ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
        ASSERT_TRUE(world.RunUntil([&] { return interstitials.size() > before; }, 20));
    }

    testsupport::LoopbackServer server;
    device::AnalyticsServices::Recorders recorders;
    device::SimulatedFacebookClient* facebook = nullptr;
    Mediation* mediation = nullptr;
    ProgressUIManager* overlay = nullptr;
    std::shared_ptr<UserFullData> player;
    std::vector<AdResult> interstitials;
    std::vector<AdResult> rewarded;
    std::vector<AdResult> offerwalls;
    std::size_t stateRequestsAtOfferwallEvent = 0;
};

TEST_F(AdsManagerTest, FirstSignInSetsUpTheServiceOnceAndConsentFollowsThePlayer) {
    // The key is set ahead of the sign-in because that is when the manager initialises the service
    // with it.
    AdsManager::MediationAppKey = "0a1b2c3d";
    SignIn(true);
    // The order matters as well as the content: the user id precedes the three Init calls, and the
    // consent is passed on last.
    EXPECT_EQ(mediation->calls(),
              (std::vector<std::string>{"SetUserId:me-1", "ValidateIntegration",
                                        "Init:Interstitial:0a1b2c3d", "Init:RewardedVideo:0a1b2c3d",
                                        "Init:Offerwall:0a1b2c3d", "SetConsent:true"}));

    // Sign-out revokes the consent while the service still follows it.
    SignOut();
    EXPECT_EQ(mediation->consent(), false);
    // The service no longer follows once signed out.
    device::Services::Get<device::AdsConsent>().Grant();
    EXPECT_EQ(mediation->consent(), false);

    // The second sign-in brings a player who declined personalised ads. The counts stay at one
    // Init per ad unit and one SetUserId, so setup is not repeated, but the consent is taken from
    // the new player.
    SignIn(false);
    EXPECT_EQ(mediation->Count("Init:"), 3);
    EXPECT_EQ(mediation->Count("SetUserId"), 1);
    EXPECT_FALSE(device::Services::Get<device::AdsConsent>().IsGranted());
    // A choice made elsewhere (the turn's personalised-ads prompt) reaches the
    // service while signed in.
    device::Services::Get<device::AdsConsent>().Grant();
    EXPECT_EQ(mediation->consent(), true);
}

TEST_F(AdsManagerTest, InterstitialLoadsShowsPausesTheClockAndReportsItsCloseOneFrameLater) {
    SignIn();
    // The ad stays open until the test closes it, which makes the states between show and close
    // observable.
    mediation->interstitialShow = Mediation::Show::Stays;
    ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
    EXPECT_EQ(AdsManager::InterstitialResult(), AdResult::Loading);
    // Frames are counted here instead of seconds, because the clock stops as soon as the ad is
    // showing.
    world.RunFrames(1);  // the ready callback, then the routine shows
    EXPECT_EQ(mediation->Count("ShowInterstitial:EndOfTurn"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    world.RunFrames(3);
    EXPECT_TRUE(interstitials.empty());

    mediation->OnInterstitialClosed();  // the service's close, as it delivers it
    // The result changes at once, but listeners hear of it only in the next frame. In between,
    // InterstitialResult() already says Closed while no report has been made.
    EXPECT_EQ(AdsManager::InterstitialResult(), AdResult::Closed);
    EXPECT_TRUE(interstitials.empty());
    world.RunFrames(1);  // the hand-off reports it
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::Closed});
    // Once reported, the result goes back to Undefined, so the next show starts from a clean
    // state.
    EXPECT_EQ(AdsManager::InterstitialResult(), AdResult::Undefined);
    // The scale is back to 1 through the resume handler that SetUp added to the state event.
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(AdsManager::InterstitialAdsCounter(), 1);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Loaded Interstitial EndOfTurn",
                                                    "Show Interstitial EndOfTurn"}));
}

TEST_F(AdsManagerTest, EndsOfInterstitialsAreReportedAndCounted) {
    struct Case {
        Mediation::Load load;
        Mediation::Show show;
        AdResult reported;
        std::vector<std::string> events;
    };
    // In the first case the show setting never comes into play, since the load has already failed.
    // No case sets an error code, so both failures carry the scripted service's default, which is
    // logged as NoFill.
    const std::vector<Case> cases = {
        {Mediation::Load::Fails,
         Mediation::Show::Closes,
         AdResult::ErrorOnLoad,
         {"FailedShow Interstitial ClaimMissionPrize NoFill"}},
        {Mediation::Load::Ready,
         Mediation::Show::Fails,
         AdResult::ErrorOnShow,
         {"Loaded Interstitial ClaimMissionPrize",
          "FailedShow Interstitial ClaimMissionPrize NoFill"}},
        {Mediation::Load::Ready,
         Mediation::Show::Clicked,
         AdResult::Closed,
         {"Loaded Interstitial ClaimMissionPrize", "Show Interstitial ClaimMissionPrize",
          "Clicked Interstitial ClaimMissionPrize"}},
    };
    SignIn();
    int counter = 0;
    for (const Case& c : cases) {
        // Events and reports are compared as whole lists, so leftovers from the previous case
        // would break the comparison.
        recorders.gameplayAnalytics->Clear();
        interstitials.clear();
        mediation->interstitialLoad = c.load;
        mediation->interstitialShow = c.show;
        ASSERT_TRUE(
            AdsManager::ShowInterstitialAd(AdsManager::InterstitialClaimMissionPrizePlacement));
        ASSERT_TRUE(world.RunUntil([&] { return !interstitials.empty(); }, 20));
        EXPECT_EQ(interstitials, std::vector<AdResult>{c.reported});
        EXPECT_EQ(AdEvents(), c.events);
        // Failed ads count too: the counter reads 1, 2 and 3 after the three cases, although only
        // the last ad was closed normally.
        EXPECT_EQ(AdsManager::InterstitialAdsCounter(), ++counter);
    }
}

TEST_F(AdsManagerTest, InterstitialThatNeverLoadsGivesUpAfterTenSecondsOfGameTime) {
    SignIn();
    mediation->interstitialLoad = Mediation::Load::Never;
    ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfReplayPlacement));
    // The two runs bracket the ten-second limit: nothing is reported at 9.5 seconds, and the
    // failure is there by 10.5.
    world.RunFor(9.5);
    EXPECT_TRUE(interstitials.empty());
    world.RunFor(1.0);
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::ErrorOnLoad});
    // The line ends without an error kind, since the service never answered with a code.
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow Interstitial EndOfReplay"});
    EXPECT_EQ(mediation->Count("ShowInterstitial"), 0);
}

TEST_F(AdsManagerTest, SecondShowWhileTheFirstLoadsMakesNoSecondLoadOrShow) {
    SignIn();
    std::vector<AdResult> second;
    // A second listener on the same event, to see that each listener hears of the shared ad once.
    AdsManager::OnInterstitialAdStateChange += [&](AdResult r) { second.push_back(r); };
    ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
    // The second call also returns true: it joins the load already under way and is not refused.
    ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
    ASSERT_TRUE(world.RunUntil([&] { return !interstitials.empty(); }, 20));
    // A few more frames give a second report the chance to appear before the counts are checked.
    world.RunFrames(3);
    EXPECT_EQ(mediation->Count("LoadInterstitial"), 1);
    EXPECT_EQ(mediation->Count("ShowInterstitial"), 1);
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::Closed});
    EXPECT_EQ(second, std::vector<AdResult>{AdResult::Closed});
}

TEST_F(AdsManagerTest, AdFreeWalletStopsInterstitialsButNotRewardedVideos) {
    SignIn(true, /*adFree=*/true);
    // Both calls refuse at once with false, and the counts below show that no load was started and
    // no state event sent.
    EXPECT_FALSE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
    EXPECT_FALSE(AdsManager::PreloadInterstitialAd());
    mediation->rewardedAvailable = true;
    // The ad-free flag covers interstitials only. A video the player asks for still runs, here
    // with the placement chosen for fifty_fifties, Earn2x50/50s.
    AdsManager::TryShowRewardAd(IAPType::fifty_fifties);
    ASSERT_TRUE(world.RunUntil([&] { return !rewarded.empty(); }, 20));
    EXPECT_EQ(mediation->Count("LoadInterstitial"), 0);
    EXPECT_TRUE(interstitials.empty());
    EXPECT_EQ(mediation->Count("ShowRewardedVideo:Earn2x50/50s"), 1);
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Closed});
}

TEST_F(AdsManagerTest, PreloadBringsTheInterstitialToLoadedSoTheShowNeedsNoLoad) {
    SignIn();
    ASSERT_TRUE(AdsManager::PreloadInterstitialAd());
    // One frame delivers the service's ready callback, which moves the result to Loaded.
    world.RunFrames(1);
    EXPECT_EQ(AdsManager::InterstitialResult(), AdResult::Loaded);
    EXPECT_TRUE(AdsManager::IsInterstitialAdReady());
    PlayInterstitial();
    // Still the single load made by the preload: the show used the ad already waiting.
    EXPECT_EQ(mediation->Count("LoadInterstitial"), 1);
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::Closed});
}

TEST_F(AdsManagerTest, TenthClosedInterstitialHoldsForTheAdRemovalOfferUntilItHides) {
    SignIn();
    server.Script("GET", "/store", ServerAnswer::Json(200, kShopBody));
    VirtualGoodsManager::Initialize();
    // With the catalogue loaded beforehand, the offer can appear as soon as it is due. The test
    // for an offer due before the catalogue loads covers the other order.
    ASSERT_TRUE(world.RunUntil([] { return VirtualGoodsManager::IsInitialized(); }, 10));
    for (int i = 0; i < 9; ++i)
        PlayInterstitial();
    EXPECT_EQ(interstitials, std::vector<AdResult>(9, AdResult::Closed));

    testsupport::PopupRecorder popups;
    PlayInterstitial();
    // The tenth ad reports OnAppHold in place of Closed, telling listeners to wait because the
    // offer is now on screen.
    EXPECT_EQ(interstitials.back(), AdResult::OnAppHold);
    ASSERT_EQ(testsupport::PopupRecorder::Visible().size(), 1u);
    toolkit::UIPopup* offer = testsupport::PopupRecorder::Visible().front();
    EXPECT_EQ(offer->templateName(), "AdRemovalPopup");
    EXPECT_TRUE(offer->hideOnClickOverlay());
    // The scripted catalogue lists no products, so nothing follows the final space of the label.
    EXPECT_EQ(offer->GetButton(std::size_t{0})->labelText(), "Remove ads for ");
    // Time alone must not release the hold; only hiding the popup does.
    world.RunFor(2.0);
    EXPECT_EQ(interstitials.size(), 10u);  // still held

    offer->Hide();
    // Eleven reports from ten ads: nine Closed, one OnAppHold, and the Undefined that ends the
    // hold.
    ASSERT_TRUE(world.RunUntil([&] { return interstitials.size() == 11; }, 5));
    EXPECT_EQ(interstitials.back(), AdResult::Undefined);

    PlayInterstitial();
    EXPECT_EQ(interstitials.back(), AdResult::Closed);
    // The counter follows ads, not reports. It stands at 11 after twelve reports, because the
    // tenth ad made two.
    EXPECT_EQ(AdsManager::InterstitialAdsCounter(), 11);
}

TEST_F(AdsManagerTest, WithoutTheOfferTemplateTheDueInterstitialIsReportedClosedAndNothingHolds) {
    SignIn();
    server.Script("GET", "/store", ServerAnswer::Json(200, kShopBody));
    VirtualGoodsManager::Initialize();
    ASSERT_TRUE(world.RunUntil([] { return VirtualGoodsManager::IsInitialized(); }, 10));
    // The factory returns null, so the popup can't be built even though the offer is due.
    toolkit::PopupTemplates::Register(AdsManager::AdRemovalPopupTemplate,
                                      [](engine::GameObject*) -> engine::GameObject* { return nullptr; });
    // Setting the counter to 9 makes the next ad the tenth without playing nine first.
    AdsManager::set_InterstitialAdsCounter(9);
    PlayInterstitial();
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::Closed});
    // A further ad shows that no hold was left behind by the offer that could not open.
    PlayInterstitial();
    EXPECT_EQ(interstitials, std::vector<AdResult>(2, AdResult::Closed));
    EXPECT_EQ(AdsManager::InterstitialAdsCounter(), 11);
}

TEST_F(AdsManagerTest, OfferDueBeforeTheCatalogueLoadsBlocksInputAndShowsAfterTheLoadEitherWay) {
    // The failing answer goes first on purpose: it leaves the catalogue unloaded, so the second
    // pass again meets a due offer with nothing loaded. The other way round, the first pass would
    // load the catalogue and the second would have nothing to wait for.
    for (int status : {500, 200}) {
        SCOPED_TRACE(status);
        server.Script("GET", "/store",
                      ServerAnswer::Json(status, status == 200 ? kShopBody : "{}"));
        SignIn();
        interstitials.clear();
        // Either value makes the next ad a multiple of ten, the tenth in the first pass and the
        // twentieth in the second, so the offer is due both times.
        AdsManager::set_InterstitialAdsCounter(status == 500 ? 9 : 19);
        // The request count carries on across the passes, so each pass measures from its own
        // starting point.
        const std::size_t storeRequests = server.RequestsTo("GET", "/store").size();
        ASSERT_TRUE(AdsManager::ShowInterstitialAd(AdsManager::InterstitialEndOfTurnPlacement));
        ASSERT_TRUE(world.RunUntil([&] { return !interstitials.empty(); }, 10));
        // The hold is reported before the catalogue has answered. Until it does, input is blocked
        // by the overlay and there is no popup yet.
        EXPECT_EQ(interstitials.back(), AdResult::OnAppHold);
        EXPECT_TRUE(overlay->_backgroundUiView->IsVisible());  // the transparent block
        EXPECT_TRUE(testsupport::PopupRecorder::Visible().empty());

        ASSERT_TRUE(
            world.RunUntil([] { return !testsupport::PopupRecorder::Visible().empty(); }, 10));
        // Exactly one catalogue request was made for the offer, and the block is lifted once the
        // popup is up, after a 500 just as after a 200.
        EXPECT_EQ(server.RequestsTo("GET", "/store").size(), storeRequests + 1);
        EXPECT_FALSE(overlay->_backgroundUiView->IsVisible());
        toolkit::UIPopup* offer = testsupport::PopupRecorder::Visible().front();
        EXPECT_EQ(offer->templateName(), "AdRemovalPopup");
        offer->Hide();
        // The list was cleared at the start of the pass, so two entries are the hold and its
        // release.
        ASSERT_TRUE(world.RunUntil([&] { return interstitials.size() == 2; }, 5));
        EXPECT_EQ(interstitials.back(), AdResult::Undefined);
        world.RunFrames(2);
    }
}

TEST_F(AdsManagerTest, TenthInterstitialFailingBringsNoOfferAndNeitherDoesTheEleventh) {
    SignIn();
    AdsManager::set_InterstitialAdsCounter(9);
    mediation->interstitialLoad = Mediation::Load::Fails;
    PlayInterstitial();
    EXPECT_EQ(interstitials.back(), AdResult::ErrorOnLoad);
    // The failed ad still uses up number ten. The next one closes normally as number eleven, which
    // is not a multiple of ten, so the offer is skipped and not postponed.
    EXPECT_EQ(AdsManager::InterstitialAdsCounter(), 10);
    mediation->interstitialLoad = Mediation::Load::Ready;
    PlayInterstitial();
    EXPECT_EQ(interstitials.back(), AdResult::Closed);
    EXPECT_TRUE(testsupport::PopupRecorder::Visible().empty());
}

TEST_F(AdsManagerTest, RewardedVideoAvailableAtOncePassesThePlayerThenShowsAndRecordsItsEvents) {
    SignIn();
    mediation->rewardedAvailable = true;
    mediation->reward = device::AdMediation::PlacementReward{"Coins", 50, "Earn50xCoins"};
    AdsManager::TryShowRewardAd();
    // Only the last two calls matter here, as the sign-in calls come before them. The player id
    // must be set before the video is shown, so that the reward can be tied to that player.
    const std::vector<std::string> calls(mediation->calls().end() - 2, mediation->calls().end());
    EXPECT_EQ(calls, (std::vector<std::string>{"SetDynamicUserId:me-1",
                                               "ShowRewardedVideo:Earn50xCoins"}));
    // The show has been requested, but its close has not been delivered yet, so the result still
    // reads Loaded.
    EXPECT_EQ(AdsManager::RewardedResult(), AdResult::Loaded);
    ASSERT_TRUE(world.RunUntil([&] { return !rewarded.empty(); }, 5));
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Closed});
    // Show appears twice: once for the opening and once for the close. The one for the close is
    // the last event and carries the time the ad was on screen in duration_ms.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Show RewardedVideo Earn50xCoins",
                                                    "RewardReceived RewardedVideo Earn50xCoins",
                                                    "Show RewardedVideo Earn50xCoins"}));
    const auto closeEvent = recorders.gameplayAnalytics->Named("ad").back();
    EXPECT_TRUE(closeEvent.contains("duration_ms"));
    ASSERT_EQ(facebook->appEvents().size(), 1u);
    EXPECT_EQ(facebook->appEvents().front().name, "rewarded_ad_shown");
}

TEST_F(AdsManagerTest, RewardedVideoForCharactersHasNoPlacementAndNoAdEvents) {
    SignIn();
    mediation->rewardedAvailable = true;
    AdsManager::TryShowRewardAd(IAPType::characters);
    ASSERT_TRUE(world.RunUntil([&] { return !rewarded.empty(); }, 5));
    EXPECT_EQ(mediation->Count("ShowRewardedVideo:"), 1);
    // Nothing follows the colon, so the placement is passed on empty. Ad events are logged by
    // placement and are left out in that case, while the Facebook event is sent all the same.
    EXPECT_EQ(mediation->calls().back(), "ShowRewardedVideo:");
    EXPECT_TRUE(AdEvents().empty());
    EXPECT_EQ(facebook->appEvents().size(), 1u);  // whether or not a placement is set
}

TEST_F(AdsManagerTest, RewardedVideoWaitsForAvailabilityAtMostTenSeconds) {
    SignIn();
    AdsManager::TryShowRewardAd(IAPType::time_extensions);
    world.RunFor(3.0);
    EXPECT_EQ(AdsManager::RewardedResult(), AdResult::Loading);
    // The test calls no availability callback here; changing the flag is enough for the waiting
    // request to go on to the show.
    mediation->rewardedAvailable = true;
    ASSERT_TRUE(world.RunUntil([&] { return !rewarded.empty(); }, 5));
    EXPECT_EQ(mediation->Count("ShowRewardedVideo:Earn2xTimeExtensions"), 1);

    // The second half starts with empty records and no video on offer, so what follows belongs to
    // the request that times out. As with interstitials, 9.5 seconds are still quiet and 10.5 are
    // past the limit.
    rewarded.clear();
    recorders.gameplayAnalytics->Clear();
    mediation->rewardedAvailable = false;
    AdsManager::TryShowRewardAd(IAPType::coins);
    world.RunFor(9.5);
    EXPECT_TRUE(rewarded.empty());
    world.RunFor(1.0);
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::ErrorOnLoad});
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow RewardedVideo Earn50xCoins"});
    EXPECT_EQ(mediation->Count("ShowRewardedVideo:Earn50xCoins"), 0);
}

TEST_F(AdsManagerTest, ClosedOfferwallReportsBeforeTheWalletRefreshIsSent) {
    // The balance of 700 exists only in this answer, so seeing it in the player's wallet later
    // proves that the refresh arrived and was applied.
    server.Script("GET", "/users/{id}/state",
                  ServerAnswer::Json(200, R"({"coins": 700, "fifty_fifties": 1})"));
    SignIn();
    mediation->offerwallAvailable = true;
    AdsManager::ShowOfferwall(IAPType::coins);
    EXPECT_EQ(mediation->calls().back(), "ShowOfferwall:Coins_offerwall");
    ASSERT_TRUE(world.RunUntil([&] { return !offerwalls.empty(); }, 5));
    EXPECT_EQ(offerwalls, std::vector<AdResult>{AdResult::Closed});
    // The server had seen no state request when the close was reported; the one counted below came
    // afterwards.
    EXPECT_EQ(stateRequestsAtOfferwallEvent, 0u);
    ASSERT_TRUE(world.RunUntil([&] { return player->Currencies()->coins == 700; }, 10));
    EXPECT_EQ(server.RequestsTo("GET", "/users/me-1/state").size(), 1u);
    // The close of an offerwall is logged with the action Undefined, unlike a rewarded video,
    // whose close is logged as a second Show.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Loaded OfferWall Coins_offerwall",
                                                    "Show OfferWall Coins_offerwall",
                                                    "Undefined OfferWall Coins_offerwall"}));
}

TEST_F(AdsManagerTest, OfferwallShowFailureReportsClosedAndTimeOutReportsErrorOnLoad) {
    SignIn();
    mediation->offerwallAvailable = true;
    mediation->offerwallShow = Mediation::Show::Fails;
    // Code 510 is one of those that map to InvalidRequest, the kind expected at the end of the
    // logged line.
    mediation->errorCode = 510;
    AdsManager::ShowOfferwall(IAPType::fifty_fifties);
    ASSERT_TRUE(world.RunUntil([&] { return !offerwalls.empty(); }, 5));
    // Listeners are told Closed although the show failed; the failure is visible only in
    // OfferwallResult() and in the analytics event.
    EXPECT_EQ(offerwalls, std::vector<AdResult>{AdResult::Closed});
    EXPECT_EQ(AdsManager::OfferwallResult(), AdResult::ErrorOnLoad);
    EXPECT_EQ(AdEvents().back(), "FailedShow OfferWall 50/50_offerwall InvalidRequest");

    offerwalls.clear();
    mediation->offerwallAvailable = false;
    AdsManager::ShowOfferwall(IAPType::time_extensions);
    // Half a second past the ten-second limit. Here the listeners do get ErrorOnLoad, because the
    // offerwall never became available.
    world.RunFor(10.5);
    EXPECT_EQ(offerwalls, std::vector<AdResult>{AdResult::ErrorOnLoad});
    EXPECT_EQ(mediation->Count("ShowOfferwall:TimeExt_offerwall"), 0);
}

TEST_F(AdsManagerTest, OfferwallBecomesLoadedThroughTheAvailabilityCallback) {
    SignIn();
    AdsManager::ShowOfferwall(IAPType::coins);
    world.RunFor(1.0);
    EXPECT_EQ(AdsManager::OfferwallResult(), AdResult::Loading);
    mediation->offerwallAvailable = true;
    // The flag and the callback are given together, as the service would: the callback announces
    // the offerwall and the flag answers a later question about it.
    mediation->OnOfferwallAvailable(true);
    ASSERT_TRUE(world.RunUntil([&] { return !offerwalls.empty(); }, 5));
    EXPECT_EQ(mediation->Count("ShowOfferwall:Coins_offerwall"), 1);
}

TEST(AdsManagerErrorKinds, MediationCodesMapToTheirKinds) {
    using Kind = device::GameplayAnalytics::AdError;
    // Several codes share a kind, and 777 stands for a code outside the known ones, which must
    // fall back to Unknown. The code is printed on failure to show which row is wrong.
    const std::vector<std::pair<int, Kind>> table = {
        {508, Kind::InternalError},     {1036, Kind::InternalError},
        {1037, Kind::InternalError},    {509, Kind::NoFill},
        {510, Kind::InvalidRequest},    {524, Kind::InvalidRequest},
        {526, Kind::InvalidRequest},    {520, Kind::Offline},
        {1022, Kind::UnableToPrecache}, {1023, Kind::UnableToPrecache},
        {777, Kind::Unknown},
    };
    for (const auto& [code, kind] : table)
        EXPECT_EQ(GetMediationAdError(code), kind) << code;
}

TEST_F(AdsManagerTest, PauseReachesTheServiceAndTheRunningRewardedTimer) {
    SignIn();
    mediation->rewardedAvailable = true;
    // The video has to stay open, or its timer would already have ended before the application is
    // paused.
    mediation->rewardedShow = Mediation::Show::Stays;
    AdsManager::TryShowRewardAd(IAPType::coins);
    world.RunFrames(2);
    world.world().SetApplicationPaused(true);
    world.world().SetApplicationPaused(false);
    // One pause and one resume must each arrive once, both at the mediation service and at the
    // analytics timer of the open video.
    EXPECT_EQ(mediation->Count("OnApplicationPause:true"), 1);
    EXPECT_EQ(mediation->Count("OnApplicationPause:false"), 1);
    EXPECT_EQ(recorders.gameplayAnalytics->Count("pause_timer"), 1);
    EXPECT_EQ(recorders.gameplayAnalytics->Count("resume_timer"), 1);
}

// The desktop service plays each ad as a timed placeholder, so the whole
// chain runs without scripting.
TEST_F(AdsManagerTest, DesktopServicePlaysEveryKindAsATimedPlaceholder) {
    // From here on the fixture's mediation pointer no longer refers to the installed service, so
    // this test relies on the reported states alone.
    device::Services::Use<device::AdMediation, device::DesktopAdMediation>();
    // The manager attaches to the installed service when enabled again.
    AdsManager* ads = AdsManager::Instance();
    ads->gameObject()->SetActive(false);
    ads->gameObject()->SetActive(true);
    SignIn();
    PlayInterstitial();
    EXPECT_EQ(interstitials, std::vector<AdResult>{AdResult::Closed});

    world.RunFor(2.5);  // availability after the units are initialised
    AdsManager::TryShowRewardAd();
    ASSERT_TRUE(world.RunUntil([&] { return !rewarded.empty(); }, 10));
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Closed});

    AdsManager::ShowOfferwall(IAPType::coins);
    ASSERT_TRUE(world.RunUntil([&] { return !offerwalls.empty(); }, 10));
    EXPECT_EQ(offerwalls, std::vector<AdResult>{AdResult::Closed});
}

}  // namespace
