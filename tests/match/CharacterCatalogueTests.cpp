/*
 * Checks how the character roster is fetched, sorted out, kept, selected from and paid for, and
 * how slugs and skins lead to the app's own assets. The server's list passes through
 * CharactersManager, which drops what the catalogue cannot draw and keeps the rest in static state
 * shared by its callers. CharacterAssetManager follows the selection and announces the asset in
 * use, and UserManager's sign-in and sign-out fill and empty both. The operations answer through
 * callbacks, so the fixture wraps them in helpers that run the world until an answer is in. A
 * roster has to be fetched before its entries can be selected or unlocked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharactersScene.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/CurrenciesData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "match/CharacterAssetManager.h"
#include "match/CharactersManager.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using Internal = InternalResponse::InternalResult;
using testsupport::ServerAnswer;
using CharacterListPtr = CharactersManager::CharacterListPtr;

// A roster with a character this app cannot draw ("space-cowboy"), one of
// the bundle ("grandpa") and the selected "girl-professor".
const char* kRoster = R"([
  {"name": "Professor", "slug": "classic-professor", "price_coins": 0, "unlocked": true},
  {"name": "Lady Professor", "slug": "girl-professor", "price_coins": 0, "unlocked": true,
   "selected": true},
  {"name": "Cowboy", "slug": "space-cowboy", "price_coins": 10},
  {"name": "Grandpa", "slug": "grandpa", "price_coins": 100},
  {"name": "Scientist", "slug": "boy-scientist", "price_coins": 30}
])";

// A null list gives an empty result just as an empty list does, so tests that care about the
// difference look at the pointer itself.
std::vector<std::string> Slugs(const CharacterListPtr& list) {
    std::vector<std::string> slugs;
    if (list)
        for (const auto& entry : *list)
            slugs.push_back(entry->slug);
    return slugs;
}

// The character managers of the scene, with the shipped catalogue, against a
// loopback server, for a signed-in player who fights as "girl-professor"
// and has 90 coins.
class CharacterCatalogueTest : public testsupport::WorldTest {
protected:
    // The client is pointed at the loopback server before the scene is built, so whatever the
    // managers send goes there. The wallet and character are set before the player is handed over,
    // and the change listener comes last, so it records what happens from then on.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        server.Script("GET", "/characters", ServerAnswer::Json(200, kRoster));

        player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        player->user->character = "girl-professor";
        player->access_token = "token";
        auto wallet = std::make_shared<CurrenciesData>();
        wallet->coins = 90;
        player->set_Currencies(wallet);
        UserManager::set_PlayerData(player);
        // A null asset is written down as "none", which lets a test see the character being
        // cleared as well as changed.
        CharacterAssetManager::OnCharacterChange +=
            [this](CharacterAsset asset) { changes.push_back(asset ? asset->Slug : "none"); };
        world.RunFrames(1);
    }

    // Turns the callback into a plain return value by running the world for up to 10 seconds. Null
    // can be a proper answer, for a failed fetch, so a separate flag tells it from no answer at
    // all. The callback writes to locals of this call, so the answer has to come within the wait.
    CharacterListPtr Fetch(bool force = false) {
        CharacterListPtr got;
        bool answered = false;
        CharactersManager::GetCharactersDatas(
            [&](CharacterListPtr list) {
                got = std::move(list);
                answered = true;
            },
            force);
        world.RunUntil([&] { return answered; }, 10);
        EXPECT_TRUE(answered);
        return got;
    }
    // Takes either TrySelect or TryUnlock, which share this signature, and returns the response.
    // After the first answer two more frames are run, so that a callback called twice is caught by
    // the count.
    InternalResponse Run(void (*operation)(std::shared_ptr<CharacterData>,
                                           CharactersManager::InternalCallback),
                         std::shared_ptr<CharacterData> entry) {
        InternalResponse got;
        int calls = 0;
        operation(std::move(entry), [&](InternalResponse response) {
            got = std::move(response);
            ++calls;
        });
        world.RunUntil([&] { return calls > 0; }, 10);
        world.RunFrames(2);
        EXPECT_EQ(calls, 1);
        return got;
    }
    // Searches the roster in memory, so a fetch must have succeeded first. The result is null for
    // a slug that was sorted out, such as space-cowboy.
    std::shared_ptr<CharacterData> Entry(const std::string& slug) {
        for (const auto& entry : *CharactersManager::CharacterDatas)
            if (entry->slug == slug)
                return entry;
        return nullptr;
    }

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    std::shared_ptr<UserFullData> player;
    // Slugs of the announced assets in the order they came.
    std::vector<std::string> changes;
};

// Two askers come before the world has run a frame, so the second finds the first one's request
// still open and must join it. Both get the same list, and a third asker gets it later without
// another request.
TEST_F(CharacterCatalogueTest, AskersDuringAFetchShareItAndLaterOnesAreAnsweredFromMemory) {
    std::vector<CharacterListPtr> answers;
    for (int i = 0; i < 2; ++i)
        CharactersManager::GetCharactersDatas(
            [&](CharacterListPtr list) { answers.push_back(std::move(list)); }, false);
    EXPECT_TRUE(CharactersManager::IsRequesting());
    world.RunUntil([&] { return answers.size() == 2; }, 10);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0]);
    // These are shared pointers, so equality means the very same list and not a copy with equal
    // contents.
    EXPECT_EQ(answers[0], answers[1]);

    CharactersManager::GetCharactersDatas(
        [&](CharacterListPtr list) { answers.push_back(std::move(list)); }, false);
    // The world is not run between the call and this check, so the answer must have come from
    // inside the call itself.
    ASSERT_EQ(answers.size(), 3u);  // at once
    EXPECT_EQ(answers[2], answers[0]);
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(), 1u);

    Fetch(true);  // forcing always asks the server again
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(), 2u);
}

// Five characters come in, one has no asset in the catalogue, and four remain in the server's
// order. The counts in the log line have to agree with that: 4 kept, 1 removed.
TEST_F(CharacterCatalogueTest, AFreshRosterDropsCharactersWithoutAnAssetAndMarksTheBundle) {
    CharacterListPtr roster = Fetch();
    EXPECT_EQ(Slugs(roster), (std::vector<std::string>{"classic-professor", "girl-professor",
                                                       "grandpa", "boy-scientist"}));
    EXPECT_TRUE(
        log.Contains("Character with slug <space-cowboy> couldn't be found. Probably "
                     "App version is outdated!"));
    EXPECT_TRUE(
        log.Contains("Character Manager :: ProcessCharacterData completed. Datas count: "
                     "4, removed/sorted out: 1"));
    for (const auto& entry : *roster)
        EXPECT_EQ(entry->isPartOfBundle, entry->slug == "grandpa") << entry->slug;
    // The roster's selected flag and the player's stored character both name girl-professor here.
    ASSERT_TRUE(CharactersManager::SelectedCharacterData);
    EXPECT_EQ(CharactersManager::SelectedCharacterData->slug, "girl-professor");
}

// Tries two kinds of failure, an error status and a 200 whose JSON breaks off. The asker gets null
// both times, but the older list stays in place, the same object as before, so screens that use it
// are not left empty.
TEST_F(CharacterCatalogueTest, AFailedFetchAnswersNullAndKeepsTheRosterInMemory) {
    CharacterListPtr roster = Fetch();
    server.Script("GET", "/characters", ServerAnswer::Json(500, R"({"error": "boom"})"));
    EXPECT_EQ(Fetch(true), nullptr);
    EXPECT_EQ(CharactersManager::CharacterDatas, roster);
    // The requesting mark must be taken back after a failure too, or later askers would wait for
    // an answer that is not coming.
    EXPECT_FALSE(CharactersManager::IsRequesting());

    server.Script("GET", "/characters", ServerAnswer::Json(200, "[{\"slug\": "));  // cut short
    EXPECT_EQ(Fetch(true), nullptr);
    EXPECT_EQ(CharactersManager::CharacterDatas, roster);
    // One good fetch and two failed ones make three, so a failed fetch is not repeated by itself.
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(), 3u);
}

// The request is turned down on the device before anything is sent, which is why the result is
// NotAvailable and not a network error.
TEST_F(CharacterCatalogueTest, SelectingTheCurrentCharacterSendsNothing) {
    Fetch();
    const InternalResponse response = Run(&CharactersManager::TrySelect, Entry("girl-professor"));
    EXPECT_EQ(response.Result, Internal::NotAvailable);
    EXPECT_TRUE(log.Contains("Character already selected. Return"));
    EXPECT_TRUE(server.RequestsTo("POST", "/characters/select").empty());
}

TEST_F(CharacterCatalogueTest, ASuccessfulSelectionMovesTheSelectionAndTheAsset) {
    Fetch();
    std::vector<std::string> selections;
    // Writes a slug with + when it becomes selected and with - when it loses the selection, so one
    // list shows both the events and their order.
    auto record = [&](CharacterData* data, bool selected) {
        selections.push_back(data->slug + (selected ? "+" : "-"));
    };
    Entry("girl-professor")->OnSelect += record;
    Entry("classic-professor")->OnSelect += record;

    const InternalResponse response =
        Run(&CharactersManager::TrySelect, Entry("classic-professor"));
    EXPECT_EQ(response.Result, Internal::Completed);
    // The old character has to let go before the new one is marked, so listeners do not see two
    // selected at once.
    EXPECT_EQ(selections, (std::vector<std::string>{"girl-professor-", "classic-professor+"}));
    EXPECT_EQ(CharactersManager::SelectedCharacterData, Entry("classic-professor"));
    EXPECT_EQ(player->user->character, "classic-professor");
    // Exactly one announcement: moving from the old asset to the new must not pass through "none".
    EXPECT_EQ(changes, std::vector<std::string>{"classic-professor"});
    ASSERT_TRUE(CharacterAssetManager::CurrentCharacterAsset);
    EXPECT_EQ(CharacterAssetManager::CurrentCharacterAsset->Slug, "classic-professor");
    const auto sent = server.RequestsTo("POST", "/characters/select");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"classic-professor\""), std::string::npos);
}

// A refusal by the server and a lost connection both come back as NetworkError. HasConnectionError
// and the message tell them apart, and the server's own error code stays readable in the response.
TEST_F(CharacterCatalogueTest, FailedSelectionsAnswerNetworkErrors) {
    Fetch();
    server.Script("POST", "/characters/select",
                  ServerAnswer::Json(400, R"({"error": "not_unlocked", "message": "Unlock"})"));
    InternalResponse response = Run(&CharactersManager::TrySelect, Entry("grandpa"));
    EXPECT_EQ(response.Result, Internal::NetworkError);
    EXPECT_EQ(response.MessageInReadableFormat,
              "InternalError occured trying to select character: grandpa");
    EXPECT_EQ(response.ServerResponse.ResponseApiData.ApiResponseException.error, "not_unlocked");
    EXPECT_FALSE(response.HasConnectionError());
    // The selection moves only after the server agrees, so a refusal leaves the player's character
    // and the asset untouched.
    EXPECT_EQ(player->user->character, "girl-professor");
    EXPECT_TRUE(changes.empty());

    ServerAnswer dropped = ServerAnswer::Json(200, R"({"ok": true})");
    dropped.dropConnection = true;
    server.Script("POST", "/characters/select", dropped);
    response = Run(&CharactersManager::TrySelect, Entry("grandpa"));
    EXPECT_EQ(response.Result, Internal::NetworkError);
    EXPECT_EQ(response.MessageInReadableFormat, "Timed out");
    EXPECT_TRUE(response.HasConnectionError());
}

// The scientist costs 30 of the 90 coins, which leaves 60. The refused attempts that follow must
// neither unlock the entry nor change that 60.
TEST_F(CharacterCatalogueTest, UnlockingTakesThePriceOffTheLocalWallet) {
    Fetch();
    std::shared_ptr<CharacterData> scientist = Entry("boy-scientist");
    int unlocks = 0;
    scientist->OnUnlock += [&](CharacterData*) { ++unlocks; };
    InternalResponse response = Run(&CharactersManager::TryUnlock, scientist);
    EXPECT_EQ(response.Result, Internal::Completed);
    EXPECT_TRUE(scientist->unlocked);
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(player->Currencies()->coins, 60);

    struct Case {
        int status;
        const char* body;
        Internal result;
    };
    // The first case is told apart by its error code: too few coins is an ordinary answer,
    // NotAvailable, while the others count as failures. The last body is not JSON at all and must
    // still produce an answer.
    const Case cases[] = {
        {400, R"({"error": "not_enough_coins", "message": "Not enough coins."})",
         Internal::NotAvailable},
        {409, R"({"error": "already_unlocked"})", Internal::NetworkError},
        {500, "oops", Internal::NetworkError},
    };
    for (const Case& c : cases) {
        server.Script("POST", "/characters/unlock", ServerAnswer::Json(c.status, c.body));
        response = Run(&CharactersManager::TryUnlock, Entry("grandpa"));
        EXPECT_EQ(response.Result, c.result) << c.body;
        // The readable message is compared for the failures only.
        if (c.result == Internal::NetworkError) {
            EXPECT_EQ(response.MessageInReadableFormat,
                      "InternalError occured trying to unlock character: grandpa");
        }
        // Checked after each case, so a refusal that unlocked the character or took coins would be
        // caught in the pass that caused it.
        EXPECT_FALSE(Entry("grandpa")->unlocked);
        EXPECT_EQ(player->Currencies()->coins, 60);
    }
}

// The answer has a fixed number of places. Where the roster has no entry for a place it stays
// null, here the third, instead of letting boy-scientist move up from the fourth.
TEST_F(CharacterCatalogueTest, FirstGameCharactersWaitForTheRosterAndKeepTheirPlaces) {
    // The first fetch fails; the routine asks again until a roster comes.
    server.ScriptSequence("GET", "/characters",
                          {ServerAnswer::Json(500, "{}"), ServerAnswer::Json(200, kRoster)});
    std::vector<std::string> got;
    bool answered = false;
    CharactersManager::GetFirstGameCharacterDatas([&](auto entries) {
        for (const auto& entry : entries)
            got.push_back(entry ? entry->slug : "null");
        answered = true;
    });
    world.RunUntil([&] { return answered; }, 10);
    EXPECT_EQ(got, (std::vector<std::string>{"classic-professor", "girl-professor", "null",
                                             "boy-scientist"}));
    // One failed request and one good one; the roster that came ends the asking.
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(), 2u);
}

// With each reply an error, the routine must give up after a set number of attempts and still
// answer once, with all four places null, so the caller is not left waiting.
TEST_F(CharacterCatalogueTest, FirstGameCharactersStopAskingAServerThatKeepsFailing) {
    server.Script("GET", "/characters", ServerAnswer::Json(500, "{}"));
    int answers = 0;
    std::vector<std::string> got;
    CharactersManager::GetFirstGameCharacterDatas([&](auto entries) {
        ++answers;
        for (const auto& entry : entries)
            got.push_back(entry ? entry->slug : "null");
    });
    world.RunUntil([&] { return answers > 0; }, 10);
    // Five more seconds are run after the answer, so that a second answer or one request too many
    // would show up in the counts below.
    world.Settle(5);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, std::vector<std::string>(4, "null"));
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(),
              static_cast<std::size_t>(CharactersManager::FIRST_GAME_ROSTER_ATTEMPTS));
}

// Signing in announces the player's own character at once, before the world runs and so before a
// roster can arrive. The roster follows from the server.
TEST_F(CharacterCatalogueTest, SignInFetchesTheRosterAndSignOutDropsIt) {
    UserManager::OnUserAuthChange(player, true);
    EXPECT_EQ(changes, std::vector<std::string>{"girl-professor"});
    world.RunUntil([] { return CharactersManager::CharacterDatas != nullptr; }, 10);
    ASSERT_TRUE(CharactersManager::CharacterDatas);

    // Signing out has to drop both the list and the asset, or the next player would start with
    // this one's.
    UserManager::OnUserAuthChange(player, false);
    EXPECT_EQ(CharactersManager::CharacterDatas, nullptr);
    EXPECT_EQ(CharacterAssetManager::CurrentCharacterAsset, nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"girl-professor", "none"}));

    UserManager::OnUserAuthChange(player, true);
    world.RunUntil([] { return CharactersManager::CharacterDatas != nullptr; }, 10);
    // The second sign-in has to ask again, since the list was dropped: one request for each
    // sign-in.
    EXPECT_EQ(server.RequestsTo("GET", "/characters").size(), 2u);
}

// The lookups return a real asset even for a name they do not know, the first in the catalogue,
// and log that they did so. Callers can therefore use the result without testing for null.
TEST_F(CharacterCatalogueTest, UnknownSlugsAndSkinsFallBackToTheFirstAsset) {
    EXPECT_EQ(CharacterAssetManager::GetCharacterAssetBySlug("ninja")->SkinName, "ninja");
    EXPECT_EQ(CharacterAssetManager::GetCharacterAssetBySkin("witch")->Slug, "witch");
    EXPECT_EQ(CharacterAssetManager::GetCharacterAssetBySlug("space-cowboy")->Slug,
              "classic-professor");
    EXPECT_TRUE(
        log.Contains("No character data found by slug: space-cowboy. Returning 1st "
                     "character data in the array!"));
    EXPECT_EQ(CharacterAssetManager::GetSkinBySlug("nobody"), "classic-professor");
    // Called for its log line only; the asset it returns is not looked at.
    CharacterAssetManager::GetCharacterAssetBySkin("nobody");
    EXPECT_TRUE(
        log.Contains("No character data found by skin: nobody. Returning 1st character "
                     "data in the array!"));
    EXPECT_TRUE(CharacterAssetManager::GetTextureBySlug("wizard"));
    EXPECT_EQ(CharacterAssetManager::GetBgAudioClipBySlug("wizard").name, "Moon Drops");
}

// The loader gives back either the full list or nothing, and explains a refusal through the error
// string. The shipped file must load with its 20 characters, and a path with no file must be
// reported as unreadable.
TEST_F(CharacterCatalogueTest, TheCatalogueFileIsReadOrRefusedWhole) {
    std::string error;
    auto shipped = LoadCharacterAssets(CLIENT_ASSETS_DIR "/data/characters.json", &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->size(), 20u);
    EXPECT_FALSE(shipped->front()->PunchAudioClips.empty());
    EXPECT_FALSE(LoadCharacterAssets(world.dataPath() + "/none.json", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
