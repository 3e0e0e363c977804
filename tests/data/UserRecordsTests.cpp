/*
 * Checks how user records take in new data, whom they tell about it and what they reveal as text
 * or JSON. Most tests build a user with the fixture's helper, subscribe a counter or a capturing
 * handler, change the record and compare the announcements with its fields. The avatar handle is
 * shared state: the record must go on using the same handle while its address follows the picture.
 * The remaining tests parse bots, leaderboard rows and the sign-in answer, then look at ids,
 * printed text and what disposal does.
 */
#include <gtest/gtest.h>

#include "data/BotData.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardUserData.h"
#include "data/UserFullData.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class UserRecordsTest : public testsupport::WorldTest {
protected:
    // Only name and picture vary; the rest is fixed. Two calls with the same arguments thus give
    // separate but equal records, and a changed argument is the sole difference an update can
    // find.
    static std::shared_ptr<BaseUserData> User(const std::string& name, const std::string& picture) {
        auto user = std::make_shared<BaseUserData>();
        user->id = "u1";
        user->name = name;
        user->username = "joe";
        user->character = "terrible-joe";
        user->profile_picture = picture;
        return user;
    }
};

TEST_F(UserRecordsTest, UpdateWithAnIdenticalCopyRaisesNothing) {
    auto user = User("Joe", "https://cdn/avatars/u1_1.png");
    int updates = 0;
    user->OnDataUpdate += [&updates] { ++updates; };
    // The argument is another object with equal values, so the check for changes has to compare
    // contents and not addresses.
    user->UpdateData(*User("Joe", "https://cdn/avatars/u1_1.png"));
    EXPECT_EQ(updates, 0);
}

TEST_F(UserRecordsTest, UpdateOfTheNameKeepsTheAvatar) {
    testsupport::LogRecorder log;
    auto user = User("Joe", "https://cdn/avatars/u1_1.png");
    // Taken before the update, so the comparison further down can tell a kept handle from a
    // replaced one.
    auto handle = user->ImageData();
    int updates = 0;
    user->OnDataUpdate += [&updates] { ++updates; };
    auto newer = User("Joseph", "https://cdn/avatars/u1_1.png");
    newer->number_of_fights = 3;
    user->UpdateData(*newer);
    // Two fields change, name and number_of_fights, yet the update is announced once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(user->name, "Joseph");
    EXPECT_EQ(user->number_of_fights, 3);
    EXPECT_EQ(user->ImageData(), handle);
    EXPECT_EQ(handle->Url(), "https://cdn/avatars/u1_1.png");
    // The logged old data must be written before the new values are copied in: it still says Joe,
    // not Joseph.
    EXPECT_TRUE(
        log.Contains("UpdateData. Old data: {\"id\":\"u1\",\"username\":\"joe\",\"name\":\"Joe\""));
}

TEST_F(UserRecordsTest, UpdateWithANewPictureMovesTheHandleToIt) {
    auto user = User("Joe", "https://cdn/avatars/u1_1.png");
    auto handle = user->ImageData();
    user->UpdateData(*User("Joe", "https://cdn/avatars/u1_2.png"));
    EXPECT_EQ(user->profile_picture, "https://cdn/avatars/u1_2.png");
    // The handle fetched before the update shows the new address, so its existing holders follow
    // the picture without asking again.
    EXPECT_EQ(handle->Url(), "https://cdn/avatars/u1_2.png");
    // Both file names are u1.png, without the _1 or _2 that tells the two picture addresses apart.
    EXPECT_EQ(handle->OldFilename(), "u1.png");
    EXPECT_EQ(handle->LocalFileName(), "u1.png");
    EXPECT_EQ(handle->ReferencesCounter(), 1) << "the record asks for the new picture";
}

TEST_F(UserRecordsTest, CheckForDataUpdateAfterAnInPlaceRead) {
    testsupport::LogRecorder log;
    auto user = User("Joe", "https://cdn/avatars/u1_1.png");
    auto handle = user->ImageData();
    int updates = 0;
    user->OnDataUpdate += [&updates] { ++updates; };
    // Reading into a live record overwrites the character, keeps the members the text leaves out
    // and announces nothing by itself.
    JsonRecord::PopulateFromText(R"({"character": "girl-scientist"})", *user);
    // The arguments are the values from before the read: name, username, character and picture.
    // Only the character differs, terrible-joe against girl-scientist, so one update is raised.
    user->CheckForDataUpdate("Joe", "joe", "terrible-joe", "https://cdn/avatars/u1_1.png");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(log.Contains("UpdateData. Has changes: True"));
    EXPECT_EQ(handle->ReferencesCounter(), 0) << "the avatar is not reloaded";

    // Now the old values given match the record, so the counter stays at 1.
    user->CheckForDataUpdate("Joe", "joe", "girl-scientist", "https://cdn/avatars/u1_1.png");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(log.Contains("UpdateData. Has changes: False"));
}

TEST_F(UserRecordsTest, ChangeCharacterAnnouncesTheRecord) {
    auto user = User("Joe", "");
    BaseUserData* announced = nullptr;
    user->OnCharacterChange += [&announced](BaseUserData* u) { announced = u; };
    user->ChangeCharacter("ninja");
    EXPECT_EQ(user->character, "ninja");
    EXPECT_EQ(announced, user.get());
}

TEST_F(UserRecordsTest, ToStringNamesOnlyWhatIsThere) {
    BaseUserData user;
    user.id = "u9";
    user.character = "mage";
    // Unset name and username are left out, and so are the counters, although ToJson does store a
    // zero number_of_friends.
    EXPECT_EQ(user.ToString(), R"({"id":"u9","character":"mage"})");
}

TEST_F(UserRecordsTest, BotsAndLeaderboardRowsTakeTheirUserId) {
    auto bot = JsonRecord::Parse<BotData>(
        R"({"user_id": "b1", "name": "Robo", "coin_reward": 30, "difficulty": "hard"})");
    EXPECT_EQ(bot->id, "b1");
    EXPECT_EQ(bot->name, "Joe");
    EXPECT_EQ(bot->username, "Joe");
    EXPECT_EQ(bot->coin_reward, 30);

    auto row = JsonRecord::Parse<LeaderboardUserData>(
        R"({"user_id": "u5", "league_points": 1200, "rank": 3, "username": "ann"})");
    EXPECT_EQ(row->id, "u5");
    EXPECT_EQ(row->rank, 3);
}

TEST_F(UserRecordsTest, SignInAnswerReadsAccountAndTokensButNeverPrintsThem) {
    auto player = JsonRecord::Parse<UserFullData>(R"({
        "access_token": "secret-access", "refresh_token": "secret-refresh",
        "user": {"id": "u1", "email": "a@b.c", "user_type": "email", "facebook_connected": false,
                 "european_citizen": true}})");
    ASSERT_TRUE(player->user);
    EXPECT_EQ(player->access_token, "secret-access");
    EXPECT_EQ(player->user->email, "a@b.c");
    EXPECT_TRUE(player->user->european_citizen);
    // The printed form names the account id alone. Keep it so when adding fields, since the record
    // holds both tokens and the email.
    EXPECT_EQ(player->ToString(), "Full user data. ID: u1");

    auto wallet = std::make_shared<CurrenciesData>();
    wallet->league_points = 900;
    // The wallet has to be set before the row is made, as the row's 900 league points come from
    // it.
    player->set_Currencies(wallet);
    auto row = player->ToLeaderboardUserData();
    EXPECT_EQ(row->id, "u1");
    EXPECT_EQ(row->league_points, 900);
    EXPECT_EQ(row->rank, 0);

    // Starts out non-null, so finding it empty after Dispose proves that the handler ran and was
    // handed a null wallet.
    std::shared_ptr<CurrenciesData> announced = wallet;
    player->OnCurrenciesUpdate +=
        [&announced](std::shared_ptr<CurrenciesData> c) { announced = c; };
    player->Dispose();
    EXPECT_FALSE(announced);
    EXPECT_EQ(player->ToString(), "Empty full user data");
}

TEST_F(UserRecordsTest, ClientFlagsAreNotStored) {
    auto user = User("Joe", "");
    // Both flags are raised first; otherwise their absence from the JSON could be mistaken for
    // skipped default values.
    user->IsBot = true;
    user->IsPlayer = true;
    Json stored = user->ToJson();
    EXPECT_FALSE(stored.contains("IsBot"));
    EXPECT_FALSE(stored.contains("IsPlayer"));
    EXPECT_EQ(stored["number_of_friends"], 0);
    auto back = JsonRecord::Read<BaseUserData>(stored);
    EXPECT_FALSE(back->IsBot);
    // True although this test does not set it, whereas IsBot comes back false despite having been
    // set.
    EXPECT_TRUE(back->IsEligible);
    EXPECT_EQ(back->name, "Joe");
}

}  // namespace
