/*
 * Drives the character gallery from opening to closing and checks what the player sees, which
 * requests reach the server and which analytics events go out. A test opens the gallery on a
 * scripted roster, taps a cell to preview a character, then confirms or leaves. Answers and
 * animations need frames to arrive, so the steps advance the world until a condition holds instead
 * of checking at once. A server answer has to be scripted before the step that asks for it. Screen
 * state is read from the screen's own fields, popups are found by template name, and requests are
 * counted at the server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CharacterScreenScene.h"
#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/Json.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "economy/NotEnoughCurrencyPopup.h"
#include "engine/GameObject.h"
#include "match/BaseCharacterPreviewUIItem.h"
#include "match/CharacterController.h"
#include "match/CharacterScreen.h"
#include "match/CharactersManager.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"

namespace {

using testsupport::ServerAnswer;
using Mediation = device::ScriptedAdMediation;

// Slugs of the shipped character catalogue (the roster keeps only those).
const char* const kSlugs[] = {"classic-professor", "girl-professor", "boy-zombie", "girl-zombie",
                              "silver-princess", "gold-princess", "terrible-joe", "average-joe",
                              "amazing-joe", "girl-scientist", "boy-scientist", "female-bear",
                              "brown-bear", "grandpa", "grandma", "ninja", "witch", "wizard",
                              "franken-girl", "franken-man"};

// A roster of `count` entries: the first selected and free, the second
// unlocked, the third locked for 100 coins, the fourth locked and free; the
// rest locked for 50 coins.
std::string Roster(int count) {
    Json roster = Json::array();
    for (int i = 0; i < count; ++i) {
        // The slugs wrap round after 20 entries, so a roster of 21 lists classic-professor twice,
        // as entries 0 and 20, while the numbered names stay distinct.
        const std::string slug = kSlugs[i % 20];
        Json entry{{"name", "Hero " + std::to_string(i)},
                   {"description", "About hero " + std::to_string(i)},
                   {"slug", slug},
                   {"price_coins", i == 0 || i == 3 ? 0 : i == 2 ? 100 : 50},
                   {"unlocked", i < 2}};
        // The other entries lack the key altogether instead of carrying a false.
        if (i == 0)
            entry["selected"] = true;
        roster.push_back(entry);
    }
    return roster.dump();
}

// The app's UI root with the character gallery, for a signed-in player with
// 90 coins; the roster, selection and unlocking go over HTTPS to a loopback
// server whose answers each test scripts.
class CharacterScreenTest : public testsupport::WorldTest {
protected:
    // The recorders go in before SetUp builds any object, so events sent during the building are
    // captured too.
    CharacterScreenTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    void SetUp() override {
        // Trust and address are set before any scene object exists, so a request made while the
        // scene is built already goes to the loopback server.
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        // A fatal failure in SetUp keeps the test body from running, so no test meets a half-built
        // scene.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // Installed before AdsManager is created below; the pointer lets a test script how an ad
        // turns out.
        mediation = &device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        // The app root's resume step, which undoes an ad's pause of the game clock.
        for (auto* event : {&AdsManager::OnInterstitialAdStateChange,
                            &AdsManager::OnRewardedAdStateChange, &AdsManager::OnOfferwallStateChange})
            *event += &AppManager::TryResumeMusic;
        engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        // The callback receives the object the screens live under, builds the gallery there and
        // keeps its pointer for the helpers.
        BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
            screen = BuildCharacterScreen(screens, CLIENT_ASSETS_DIR);
        });
        manager = GlobalUIManager::Instance();
        // Held by pointer so that recording starts only here, once the UI root is built.
        popups = std::make_unique<testsupport::PopupRecorder>();

        player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        // The same slug as roster entry 0, which is marked selected, so player and roster agree on
        // the current character.
        player->user->character = "classic-professor";
        player->access_token = "token";
        auto wallet = std::make_shared<CurrenciesData>();
        // 90 coins lie between the two prices in the roster: enough for 50, and 10 short of 100.
        wallet->coins = 90;
        player->set_Currencies(wallet);
        UserManager::set_PlayerData(player);
        // Counts hides as they begin, not as they complete.
        CharacterScreen::OnScreenHideStart += [this] { ++hideStarts; };
        world.RunFrames(2);
    }

    // Shows the screen and returns once a character is on display and can be confirmed. The
    // default of five entries covers each kind in the roster: selected, owned, locked for 100,
    // locked but free, and locked for 50.
    void OpenGallery(int rosterSize = 5) {
        server.Script("GET", "/characters", ServerAnswer::Json(200, Roster(rosterSize)));
        manager->TryShowObject<CharacterScreen>(false);
        ASSERT_TRUE(world.RunUntil([&] { return SelectButtonShown(); }, 15));
        world.RunFor(2);  // the cells' appearance
    }

    // Opening and switching both count as finished only when the button is visible and a character
    // is set; either one alone can hold part-way.
    bool SelectButtonShown() const {
        return screen->_selectButtonUiView->visibility() == toolkit::VisibilityState::Visible &&
               screen->previewCharacterData() != nullptr;
    }

    // Finds a cell by slug and gives the first match if a slug occurs twice. Empty places have no
    // Data and are passed over. When nothing matches, the failure is recorded without ending the
    // test, so the caller has to check for null.
    BaseCharacterPreviewUIItem* Cell(const std::string& slug) const {
        for (BaseCharacterPreviewUIItem* cell : screen->characterPreviews())
            if (cell->Data && cell->Data->slug == slug)
                return cell;
        ADD_FAILURE() << "no cell for " << slug;
        return nullptr;
    }

    // Taps the cell and waits until the character has switched.
    void ShowCharacter(const std::string& slug) {
        BaseCharacterPreviewUIItem* cell = Cell(slug);
        ASSERT_NE(cell, nullptr);
        cell->Select();
        // This compares pointers, not slugs: the preview has to show the very entry the cell
        // holds. Waiting for the button as well means the caller can confirm the character at
        // once.
        ASSERT_TRUE(world.RunUntil(
            [&] { return screen->previewCharacterData() == cell->Data && SelectButtonShown(); }, 10));
    }

    // Calls the screen's handler directly, so the result does not depend on where the button lies
    // or whether it is still animating.
    void TapSelect() {
        screen->SelectOrUnlockCharacter();
    }

    // Gives false when the time runs out, which the callers turn into a fatal failure.
    bool RunUntilHidden(double seconds = 10) {
        return world.RunUntil([&] { return !screen->IsVisible(); }, seconds);
    }

    // Lists the names in the order they were sent, so a test can check the sequence as well as the
    // content.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        // The gallery's own events, not the screen-view event of its opening.
        const std::string prefix = screen->GetAnalyticsName() + ":";
        for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design")) {
            const std::string name = call.at("event").get<std::string>();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }

    // Gives null when no such popup is visible, so it serves both as a wait condition and as a
    // check that a popup stayed away.
    static toolkit::UIPopup* VisiblePopup(const std::string& templateName) {
        for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
            if (popup->templateName() == templateName)
                return popup;
        return nullptr;
    }

    std::string Event(const std::string& action) const {
        return screen->GetAnalyticsName() + ":" + action;
    }

    // Members are destroyed in reverse order of declaration, so the server outlives the recorders
    // and the player below it.
    testsupport::LoopbackServer server;
    device::AnalyticsServices::Recorders sent;
    Mediation* mediation = nullptr;
    CharacterScreen* screen = nullptr;
    GlobalUIManager* manager = nullptr;
    // Kept so that a test can change the wallet after sign-in.
    std::shared_ptr<UserFullData> player;
    std::unique_ptr<testsupport::PopupRecorder> popups;
    int hideStarts = 0;
};

// The pair holds the roster size and the number of empty places expected after it.
class CharacterGridTest : public CharacterScreenTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CharacterGridTest, TheGridEndsWithAFullEmptyRow) {
    const auto [rosterSize, emptyPlaces] = GetParam();
    OpenGallery(rosterSize);
    int characters = 0;
    int empty = 0;
    // The conditional yields one of the two counters itself, so the increment lands on the right
    // one.
    for (BaseCharacterPreviewUIItem* cell : screen->characterPreviews())
        ++(cell->Data ? characters : empty);
    EXPECT_EQ(characters, rosterSize);
    EXPECT_EQ(empty, emptyPlaces);
    // Grid order follows the roster; pictures tell free, owned and locked apart.
    std::vector<std::string> pictures;
    for (BaseCharacterPreviewUIItem* cell : screen->characterPreviews()) {
        if (pictures.size() == 4)
            break;
        const toolkit::SpritePtr& sprite = cell->_previewImage->sprite();
        // A missing sprite turns into a readable name in the failure message instead of a null
        // access.
        pictures.push_back(sprite ? sprite->name() : "<none>");
    }
    // girl-zombie is locked as well but costs nothing, so it keeps its plain picture; only
    // boy-zombie, locked at 100 coins, gets the locked one.
    EXPECT_EQ(pictures, (std::vector<std::string>{"classic-professor", "girl-professor",
                                                  "locked_boy-zombie", "girl-zombie"}));
    // The last cell is an empty place in both rosters. Its sprite is named "locked", but its
    // texture is that of an empty place.
    const toolkit::SpritePtr& place = screen->characterPreviews().back()->_previewImage->sprite();
    EXPECT_EQ(place->name(), "locked");
    EXPECT_EQ(place->texture(), pictures::EmptyCharacterPlace());
}

// Both sizes come to 24 cells. 21 characters need 3 places to fill a row of four, while 20 already
// fill their rows and get 4 more.
INSTANTIATE_TEST_SUITE_P(RosterSizes, CharacterGridTest,
                         ::testing::Values(std::pair{20, 4}, std::pair{21, 3}));

TEST_F(CharacterScreenTest, ShowsTheSelectedCharacterFirstAndSwitchesOnATap) {
    OpenGallery();
    ASSERT_EQ(screen->previewCharacterData()->slug, "classic-professor");
    EXPECT_EQ(screen->_selectButtonLabel->text(), "KEEP");
    EXPECT_EQ(screen->_characterNameLabel->text(), "Hero 0");
    EXPECT_EQ(screen->_characterInfoLabel->text(), "About hero 0");
    EXPECT_NE(screen->_priceUiView->visibility(), toolkit::VisibilityState::Visible);

    // The cell already shown large does nothing.
    Cell("classic-professor")->Select();
    world.RunFor(1);
    // No view event at this point also shows that the character displayed on opening is not
    // reported as viewed.
    EXPECT_TRUE(DesignEvents().empty());

    ShowCharacter("boy-zombie");
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{Event("view_character:boy-zombie")});
    // The label says SELECT even though boy-zombie is still locked; the price view beside it is
    // what tells the player about the cost.
    EXPECT_EQ(screen->_selectButtonLabel->text(), "SELECT");
    EXPECT_EQ(screen->_priceLabel->text(), "100 coins");
    EXPECT_EQ(screen->_priceUiView->visibility(), toolkit::VisibilityState::Visible);
    EXPECT_EQ(screen->_characterNameLabel->text(), "Hero 2");
    // The background faded over to the shown character's picture.
    world.RunFor(1);
    // Two images take part in the fade. At its end the new one is switched off and the main one
    // carries the picture.
    EXPECT_FALSE(screen->_newBgRawImage->enabled());
    EXPECT_TRUE(screen->_mainBgRawImage->texture());
}

// The character slides in to the place the layout gave it, every time, and
// each cell shows a face: the portrait, dimmed under a padlock while locked
// with a price, a quiet tile where no character is.
TEST_F(CharacterScreenTest, TheShownCharacterStandsOnItsStageAndTheCellsShowFaces) {
    CharacterController* character = screen->_character.get();
    ASSERT_NE(character, nullptr);
    // Read before the gallery opens, because opening starts the slide. The later comparisons are
    // exact, so each slide has to end on this very position.
    const engine::Vector3 laidOut = character->transform().localPosition();
    OpenGallery();
    EXPECT_EQ(character->transform().localPosition(), laidOut);
    ShowCharacter("boy-zombie");
    EXPECT_EQ(character->transform().localPosition(), laidOut);

    for (BaseCharacterPreviewUIItem* cell : screen->characterPreviews()) {
        const toolkit::SpritePtr& sprite = cell->_previewImage->sprite();
        // Empty places must have a sprite too, so a blank cell fails here.
        ASSERT_TRUE(sprite);
        engine::TexturePtr expected = pictures::EmptyCharacterPlace();
        if (cell->Data)
            expected = cell->Data->unlocked || cell->Data->price_coins <= 0
                           ? pictures::CharacterPortrait(cell->Data->slug)
                           : pictures::LockedCharacterPortrait(cell->Data->slug);
        EXPECT_EQ(sprite->texture(), expected) << sprite->name();
    }
}

TEST_F(CharacterScreenTest, AFreeLockedCharacterIsUnlockedSelectedAndTheGalleryCloses) {
    OpenGallery();
    // One tap leads to both requests, so both answers have to be ready beforehand.
    server.Script("POST", "/characters/unlock", ServerAnswer::Json(200, R"({"ok": true})"));
    server.Script("POST", "/characters/select", ServerAnswer::Json(200, R"({"ok": true})"));
    ShowCharacter("girl-zombie");
    EXPECT_NE(screen->_priceUiView->visibility(), toolkit::VisibilityState::Visible);

    TapSelect();
    ASSERT_TRUE(RunUntilHidden());
    EXPECT_EQ(server.RequestsTo("POST", "/characters/unlock").size(), 1u);
    EXPECT_EQ(server.RequestsTo("POST", "/characters/select").size(), 1u);
    EXPECT_EQ(CharactersManager::SelectedCharacterData->slug, "girl-zombie");
    // The scripted roster said false for this entry, so the flag can only have come from the
    // unlock.
    EXPECT_TRUE(CharactersManager::SelectedCharacterData->unlocked);
    // The order matters here: viewing, then unlocking, then selecting.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{Event("view_character:girl-zombie"),
                                                         Event("unlock_character:girl-zombie"),
                                                         Event("select_character:girl-zombie")}));
    EXPECT_EQ(hideStarts, 1);
    world.RunFor(1);  // the hide completes
    // A change was made, so no free-coins offer on the way out.
    EXPECT_EQ(VisiblePopup("FreeCoinsPopup"), nullptr);
    // The cells are cleared once the screen is hidden, so the next opening fills the grid anew.
    EXPECT_TRUE(screen->characterPreviews().empty());
}

TEST_F(CharacterScreenTest, TooFewCoinsOpenTheNotEnoughCoinsPopupAfterLoadingTheShop) {
    OpenGallery();
    // The shop is requested before the popup appears; an empty list is enough of an answer for it.
    server.Script("GET", "/store", ServerAnswer::Json(200, "[]"));
    ShowCharacter("boy-zombie");
    TapSelect();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("NotEnoughCurrencyPopup") != nullptr; }, 10));
    toolkit::UIPopup* popup = VisiblePopup("NotEnoughCurrencyPopup");
    auto* shortfall = popup->gameObject()->GetComponent<NotEnoughCurrencyPopup>();
    ASSERT_NE(shortfall, nullptr);
    // 90 coins held minus a price of 100 gives -10, so a shortfall is negative.
    EXPECT_EQ(shortfall->CurrencyDifference(), -10);
    EXPECT_EQ(popup->analyticsName(), Event("not_enough_currency_popup"));
    EXPECT_EQ(server.RequestsTo("GET", "/store").size(), 1u);
    // The shortage is noticed on the client, so no unlock request goes out.
    EXPECT_TRUE(server.RequestsTo("POST", "/characters/unlock").empty());
    EXPECT_TRUE(screen->IsVisible());
}

TEST_F(CharacterScreenTest, TheServerSayingCoinsAreShortQueuesANotice) {
    OpenGallery();
    // Raised to 500 so that the client's own check against the price of 100 passes and the refusal
    // comes from the server.
    player->Currencies()->coins = 500;
    server.Script("POST", "/characters/unlock",
                  ServerAnswer::Json(400, R"({"error": "not_enough_coins", "message": "No."})"));
    ShowCharacter("boy-zombie");
    TapSelect();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("OneOptionWithClosePopup") != nullptr; }, 10));
    toolkit::UIPopup* notice = VisiblePopup("OneOptionWithClosePopup");
    EXPECT_EQ(notice->labelsTexts(),
              (std::vector<std::string>{"Not enough coins", "Notice",
                                        "Purchase or earn more coins\nto unlock this character."}));
    EXPECT_TRUE(notice->isQueued());
    // A refused unlock ends the sequence before selecting, and the entry stays locked.
    EXPECT_TRUE(server.RequestsTo("POST", "/characters/select").empty());
    EXPECT_FALSE(Cell("boy-zombie")->Data->unlocked);
}

TEST_F(CharacterScreenTest, ALostConnectionWhileSelectingCanBeRetried) {
    OpenGallery();
    // Same body as the good answer, but the connection drops, so the client cannot tell whether
    // the selection went through.
    ServerAnswer dropped = ServerAnswer::Json(200, R"({"ok": true})");
    dropped.dropConnection = true;
    server.ScriptSequence("POST", "/characters/select",
                          {dropped, ServerAnswer::Json(200, R"({"ok": true})")});
    // Already unlocked in the roster, so selecting is all that is left to do.
    ShowCharacter("girl-professor");
    TapSelect();
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const auto& entry : popups->Of(toolkit::UIPopup::Action::ShowStarted))
                if (!entry.labels.empty() && entry.labels[0] == "Connection issue")
                    return true;
            return false;
        },
        40));
    EXPECT_TRUE(screen->IsVisible());
    toolkit::UIPopup* connection = nullptr;
    // The record above proves that the popup was shown; pressing its button needs the live popup,
    // found by its first label.
    for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
        if (!popup->labelsTexts().empty() && popup->labelsTexts()[0] == "Connection issue")
            connection = popup;
    ASSERT_NE(connection, nullptr);
    connection->GetButton(1)->ExecuteClick();
    ASSERT_TRUE(RunUntilHidden(20));
    // The dropped request counts as well: one lost, one repeated after the button press.
    EXPECT_EQ(server.RequestsTo("POST", "/characters/select").size(), 2u);
    EXPECT_EQ(CharactersManager::SelectedCharacterData->slug, "girl-professor");
}

TEST_F(CharacterScreenTest, LeavingUnchangedOffersFreeCoinsOnlyOnce) {
    OpenGallery();
    screen->Back();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("FreeCoinsPopup") != nullptr; }, 5));
    toolkit::UIPopup* offer = VisiblePopup("FreeCoinsPopup");
    EXPECT_EQ(offer->labelsTexts(),
              (std::vector<std::string>{"Free coins for you!", "Watch a video to\nunlock 50 coins"}));
    EXPECT_EQ(offer->analyticsName(), Event("free_coins_popup"));
    EXPECT_EQ(offer->GetButton(0)->labelText(), "Watch now");
    // Back does not hide the screen while the offer is up; it leaves only after the offer is
    // answered.
    EXPECT_TRUE(screen->IsVisible());
    // Dismissed without watching, by its own button.
    toolkit::UIButton* later = offer->GetButton("later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->labelText(), "Later");
    world.RunFor(1);
    ASSERT_TRUE(testsupport::TapObject(later->gameObject()));
    ASSERT_TRUE(RunUntilHidden());

    OpenGallery();
    screen->Back();
    ASSERT_TRUE(RunUntilHidden());
    // Counted over both visits, so the second exit showed no popup at all.
    EXPECT_EQ(popups->Of(toolkit::UIPopup::Action::ShowStarted).size(), 1u);
}

TEST_F(CharacterScreenTest, AFailedRewardedVideoEndsInTheNoAdNoticeAndThenLeaves) {
    mediation->rewardedAvailable = true;
    // The video is reported as available and fails only when shown, so the failure comes after the
    // player has accepted the offer.
    mediation->rewardedShow = Mediation::Show::Fails;
    OpenGallery();
    screen->Back();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("FreeCoinsPopup") != nullptr; }, 5));
    VisiblePopup("FreeCoinsPopup")->GetButton(0)->ExecuteClick();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("OneOptionNoSubtitleShortPopup") != nullptr; }, 15));
    toolkit::UIPopup* notice = VisiblePopup("OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(notice->labelsTexts().at(0), "No ad available");
    // The offer's closing alone does not leave while the video is asked for.
    world.RunFor(1);
    EXPECT_TRUE(screen->IsVisible());
    // Closing the notice is what finally lets the screen hide.
    notice->GetButton(0)->ExecuteClick();
    ASSERT_TRUE(RunUntilHidden());
}

}  // namespace
