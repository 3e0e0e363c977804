/*
 * Checks how user records are found, shared, saved and refreshed, and how connections, bots,
 * blocking and avatar uploads build on them. A record may be handed out with little more than its
 * id and filled in later, with OnDataUpdate telling its holders, so many checks compare pointers
 * rather than contents. Callbacks from Collect gather in answers in order of arrival, which the
 * tests wait on by running the world. The avatar tests add a second local server that receives the
 * picture itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountsFixture.h"
#include "data/BotData.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "device/SimulatedPhotoGallery.h"
#include "engine/Texture.h"
#include "support/ImageFiles.h"

namespace {

using UserList = std::vector<std::shared_ptr<BaseUserData>>;

class UserDirectoryTest : public AccountsFixture {
protected:
    // Clearing the requests after the sign-in lets the tests count from zero; without it the
    // sign-in's own requests would be included.
    void SetUp() override {
        AccountsFixture::SetUp();
        SignInByEmail("me-1");
        server.ClearRequests();
    }
    static device::SaveGameStore& Store() { return device::Services::Get<device::SaveGameStore>(); }

    // Every callback made here appends to the same vector, so an index tells the order of arrival,
    // not which call it belongs to. It captures the fixture and must not be called after the test
    // has ended.
    UserManager::InternalCallback Collect() {
        return [this](InternalResponse response) { answers.push_back(std::move(response)); };
    }
    std::vector<InternalResponse> answers;
};

// Even with a forced refresh, the player's own id must be answered from the player data without
// asking the server.
TEST_F(UserDirectoryTest, PlayersOwnIdAnswersTheOwnRecordWithoutARequest) {
    EXPECT_EQ(UserManager::GetUser("me-1", true), UserManager::PlayerData()->user);
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

// Follows one record from empty to filled. The first call returns an object holding just the id,
// the answer fills that same object, and the result is saved under "users/" plus the id.
TEST_F(UserDirectoryTest, UnknownUserFillsInLaterAndIsKeptOnDisk) {
    server.Script("GET", "/users/{id}",
                  ServerAnswer::Json(200, R"({"id": "u-7", "name": "Bea", "username": "bea",
                                              "character": "girl-scientist"})"));
    std::shared_ptr<BaseUserData> user = UserManager::GetUser("u-7");
    EXPECT_EQ(user->id, "u-7");
    EXPECT_TRUE(user->name.empty());
    int updates = 0;
    user->OnDataUpdate += [&] { ++updates; };
    // Asked again while the first request is still open: the same object comes back and no second
    // request starts, as the count of 1 below confirms.
    EXPECT_EQ(UserManager::GetUser("u-7"), user) << "one record per user";
    ASSERT_TRUE(world.RunUntil([&] { return updates > 0; }));
    Settle();
    EXPECT_EQ(server.RequestsTo("GET", "/users/u-7").size(), 1u);
    EXPECT_EQ(user->name, "Bea");
    EXPECT_FALSE(user->IsDataRequesting);
    auto saved = Store().Load("users/u-7");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(JsonRecord::Parse<BaseUserData>(*saved)->character, "girl-scientist");

    // A forced refresh asks again; two forced calls at once ask once.
    UserManager::GetUser("u-7", true);
    // The first forced call has a request under way, so this one joins it: the total goes from 1
    // to 2, not 3.
    UserManager::GetUser("u-7", true);
    Settle();
    EXPECT_EQ(server.RequestsTo("GET", "/users/u-7").size(), 2u);
}

// Writes to the store directly, under ids not asked for before, as if an earlier run had saved
// them. A readable record spares the request; an unreadable one is logged and fetched from the
// server instead.
TEST_F(UserDirectoryTest, SavedRecordIsFoundInALaterRun) {
    BaseUserData saved;
    saved.id = "u-8";
    saved.name = "Cid";
    ASSERT_TRUE(Store().Save("users/u-8", JsonText::Indented(JsonRecord::ToJson(saved))));
    std::shared_ptr<BaseUserData> user = UserManager::GetUser("u-8");
    EXPECT_EQ(user->name, "Cid");
    EXPECT_TRUE(user->IsEligible);
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);

    ASSERT_TRUE(Store().Save("users/u-9", "not a record"));
    std::shared_ptr<BaseUserData> broken = UserManager::GetUser("u-9");
    EXPECT_TRUE(log.Contains("Couldn't load user data by path: users/u-9"));
    EXPECT_TRUE(broken->name.empty());
    Settle();
    EXPECT_EQ(server.RequestsTo("GET", "/users/u-9").size(), 1u);
}

// A 404 still raises OnDataUpdate, so a view waiting for the record gets the replacement name
// instead of staying empty.
TEST_F(UserDirectoryTest, MissingUserBecomesDeletedUser) {
    server.Script("GET", "/users/{id}", ServerAnswer::Json(404, R"({"error": "not_found"})"));
    std::shared_ptr<BaseUserData> user = UserManager::GetUser("gone");
    int updates = 0;
    user->OnDataUpdate += [&] { ++updates; };
    ASSERT_TRUE(world.RunUntil([&] { return updates > 0; }));
    EXPECT_EQ(user->name, "Deleted user");
    EXPECT_TRUE(log.Contains("Couldn't fetch user data by id: gone. InternalError code: 404"));
}

// For a known id the new data is copied into the existing object, which is returned, so earlier
// holders see the change. For an unknown id the given object itself becomes the shared record.
// Both end up on disk.
TEST_F(UserDirectoryTest, AddUserMergesIntoTheSharedRecord) {
    // The failing answer keeps the server from supplying a name, so "Dee" can only have come from
    // AddUser.
    server.Script("GET", "/users/{id}", ServerAnswer::Json(500, "{}"));
    std::shared_ptr<BaseUserData> known = UserManager::GetUser("u-3");
    auto found = std::make_shared<BaseUserData>();
    found->id = "u-3";
    found->name = "Dee";
    EXPECT_EQ(UserManager::AddUser(found), known);
    EXPECT_EQ(known->name, "Dee");
    auto fresh = std::make_shared<BaseUserData>();
    fresh->id = "u-4";
    EXPECT_EQ(UserManager::AddUser(fresh), fresh);
    EXPECT_TRUE(Store().Exists("users/u-3"));
    EXPECT_TRUE(Store().Exists("users/u-4"));
}

// The player may stand on either side of a connection, so the other id is the one to take: "to" in
// the first item gives f-1, "from" in the second gives f-2.
TEST_F(UserDirectoryTest, ConnectionsNameTheOtherPartyAndAllowOneRequestAtATime) {
    ServerAnswer page = ServerAnswer::Json(200, R"({"page": 1, "pages": 1, "items": [
        {"from": "me-1", "to": "f-1"}, {"from": "f-2", "to": "me-1"}]})");
    // The delay keeps the first request open while the second call is made. That call is dropped:
    // it sends nothing, and its callback is not run.
    page.delaySeconds = 0.2;
    server.Script("GET", "/connections", page);
    int loaded = 0;
    UserManager::OnConnectionsLoaded += [&](InternalResponse) { ++loaded; };
    UserManager::GetConnections(Collect());
    EXPECT_TRUE(UserManager::IsRequestingConnections());
    UserManager::GetConnections(Collect());
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }));
    Settle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(server.RequestsTo("GET", "/connections").size(), 1u);
    // any_cast needs the exact type that was stored and throws otherwise, so a change of the list
    // type in the answer breaks this test.
    auto users = std::any_cast<UserList>(answers[0].Data);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->id, "f-1");
    EXPECT_EQ(users[1]->id, "f-2");
    EXPECT_EQ(users[0], UserManager::GetUser("f-1"));
    EXPECT_TRUE(UserManager::IsUserInConnections(users[1]));
    EXPECT_FALSE(UserManager::IsUserInConnections(UserManager::GetUser("stranger")));
}

// Pins down that the connections loaded for me-1 are still known after a full sign-out and a
// sign-in as me-2. Code that needs the new player's own connections has to load them again.
TEST_F(UserDirectoryTest, ConnectionCacheOutlivesASignOut) {
    server.Script("GET", "/connections",
                  ServerAnswer::Json(200, R"({"items": [{"from": "me-1", "to": "f-1"}]})"));
    UserManager::GetConnections(Collect());
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }));
    std::shared_ptr<BaseUserData> friendOfFirst = UserManager::GetUser("f-1");
    UserManager::ClientLogout(true);
    SignInByEmail("me-2");
    EXPECT_TRUE(UserManager::IsUserInConnections(friendOfFirst));
}

// A refusal passes the raw response body on as the message. With _simulateFriends set, the same
// refusal turns into a completed answer with four made-up users.
TEST_F(UserDirectoryTest, FailedConnectionsAnswerWithTheBodyOrSimulatedFriends) {
    server.Script("GET", "/connections", ServerAnswer::Json(400, "bad request"));
    UserManager::GetConnections(Collect());
    ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].Result, Internal::NetworkError);
    EXPECT_EQ(answers[0].MessageInReadableFormat, "bad request");

    manager->_simulateFriends = true;
    UserManager::GetConnections(Collect());
    ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].Result, Internal::Completed);
    auto simulated = std::any_cast<UserList>(answers[1].Data);
    ASSERT_EQ(simulated.size(), 4u);
    // With a start position of 0, rfind can match only at the beginning, so this tests for the
    // prefix.
    EXPECT_EQ(simulated[0]->name.rfind("User ", 0), 0u);
    EXPECT_EQ(simulated[0]->id.size(), 36u);
}

// IsEligible follows each item's own flag, whichever side the player is on: f-1 gets false and f-2
// gets true.
TEST_F(UserDirectoryTest, EligibleConnectionsTakeTheFlagFromEachItem) {
    server.Script(
        "GET", "/topics/{id}/eligible_connections",
        ServerAnswer::Json(200, R"({"items": [{"from": "f-1", "to": "me-1", "eligible": false},
                                                        {"from": "me-1", "to": "f-2", "eligible": true}]})"));
    UserManager::GetEligibleConnections("t-1", false, Collect());
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }));
    auto users = std::any_cast<UserList>(answers[0].Data);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_FALSE(users[0]->IsEligible);
    EXPECT_TRUE(users[1]->IsEligible);

    server.Script("GET", "/topics/{id}/connections", ServerAnswer::Json(200, "[]"));
    // Passing true switches to the topic's /connections address. An empty array is valid JSON but
    // not the expected object with items, so it must count as unreadable rather than as no
    // connections.
    UserManager::GetEligibleConnections("t-1", true, Collect());
    ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].Result, Internal::InternalError);
    EXPECT_EQ(answers[1].MessageInReadableFormat, "Couldn't parse connections data");
}

// Because the bots are already loaded, the list is returned and the callback has run before
// GetBots returns, so there is no need to run the world.
TEST_F(UserDirectoryTest, BotsAreNamedFiledAndThenAnsweredAtOnce) {
    // The sign-in loaded them already.
    const auto* bots = UserManager::GetBots(Collect());
    ASSERT_NE(bots, nullptr);
    ASSERT_EQ(answers.size(), 1u) << "answered at once";
    EXPECT_EQ(answers[0].Result, Internal::Completed);
    // Also guards the two arrays below, which hold four entries each and are read by the same
    // index.
    ASSERT_EQ(bots->size(), 4u);
    const char* names[] = {"Slow Joe", "Average Joe", "Brainy Joe", "Joe"};
    const char* characters[] = {"terrible-joe", "average-joe", "amazing-joe", ""};
    for (std::size_t i = 0; i < bots->size(); ++i) {
        EXPECT_EQ((*bots)[i]->name, names[i]);
        EXPECT_EQ((*bots)[i]->character, characters[i]);
        EXPECT_EQ((*bots)[i]->profile_picture, "default_bot_texture.png");
        EXPECT_TRUE((*bots)[i]->IsBot);
        // Bots share the directory with users, so looking one up by id must give the same object
        // and send no request.
        EXPECT_EQ(UserManager::GetUser((*bots)[i]->id), (*bots)[i]);
    }
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

// Blocking reports in two ways, through the callback and through OnConnectionBlocked with the same
// record, but does not take the user out of the connections. A screen that wants to hide a blocked
// user has to do so itself.
TEST_F(UserDirectoryTest, BlockedUserStaysInTheConnections) {
    server.Script("GET", "/connections",
                  ServerAnswer::Json(200, R"({"items": [{"from": "me-1", "to": "f-1"}]})"));
    UserManager::GetConnections(Collect());
    ASSERT_TRUE(world.RunUntil([&] { return !answers.empty(); }));
    std::shared_ptr<BaseUserData> blocked;
    UserManager::OnConnectionBlocked += [&](std::shared_ptr<BaseUserData> user) { blocked = user; };
    std::shared_ptr<BaseUserData> user = UserManager::GetUser("f-1");
    UserManager::BlockUser(user, Collect());
    ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].Result, Internal::Completed);
    EXPECT_EQ(blocked, user);
    EXPECT_TRUE(UserManager::IsUserInConnections(user));
    EXPECT_EQ(server.RequestsTo("PUT", "/users/f-1/block").at(0).body,
              "{\n  \"data\": \"sample\"\n}");

    // Replaces the answer for the second call, which must fail with a fixed message instead of the
    // response body.
    server.Script("PUT", "/users/{id}/block", ServerAnswer::Json(500, "{}"));
    UserManager::BlockUser(user, Collect());
    ASSERT_TRUE(world.RunUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[2].MessageInReadableFormat, "Couldn't connect to API to block user");
}

// Adds what an upload needs: a gallery with scripted picks and a storage server apart from the API
// server. The API answers with an address on the storage server, the picture is put there, and the
// API is then told that it has arrived.
class AvatarUploadTest : public UserDirectoryTest {
protected:
    void SetUp() override {
        UserDirectoryTest::SetUp();
        ApiManager::SetAwsGeneralUrl(storage.baseUrl() + "/bucket");
        // Has to be set before the /uploads answer below, which copies it. The query part stands
        // for a signature that must not show up in the log.
        uploadUrl = storage.baseUrl() + "/bucket/me-1.png?X-Sig=s3cr3t";
        // The first raw string ends just after the opening quote of the address and the second
        // starts with the closing quote, so the joined text is valid JSON.
        server.Script(
            "POST", "/uploads",
            ServerAnswer::Json(200, R"({"id": "up-1", "presigned_url": ")" + uploadUrl + R"("})"));
        storage.Script("PUT", "/bucket/*", ServerAnswer::Json(200, ""));
        server.Script("PATCH", "/uploads/{id}/uploaded", ServerAnswer::Json(204, ""));
        // Replaces the gallery service and keeps its address, so that a test can script the next
        // pick.
        gallery = &device::Services::Use<device::PhotoGallery, device::SimulatedPhotoGallery>();
    }

    // A wide picture: red margins, a green square in the middle.
    std::string WidePicture() {
        // At 60 by 20 the largest centred square is 20 wide and starts at (60 - 20) / 2 = 20. That
        // is exactly the green area, x from 20 to 39, so a crop that is off lets red in.
        engine::Texture picture(60, 20, engine::Color(1, 0, 0, 1));
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                picture.SetPixel(x, y, engine::Color(0, 1, 0, 1));
        std::string path = world.dataPath() + "/gallery/wide.png";
        testsupport::WriteFileBytes(path, picture.EncodeToPNG());
        return path;
    }

    testsupport::LoopbackServer storage;
    std::string uploadUrl;
    device::SimulatedPhotoGallery* gallery = nullptr;
};

// Follows a picked file through crop, scaling to 256 by 256, upload and display. The view shows
// the new picture through the avatar's image data, while profile_picture in the record stays
// empty.
TEST_F(AvatarUploadTest, PickedPictureIsCroppedScaledUploadedAndShown) {
    gallery->ScriptPick({WidePicture()});
    const auto& avatar = UserManager::PlayerData()->user->ImageData();
    engine::TexturePtr shown;
    avatar->OnTextureReady += [&](engine::TexturePtr texture) { shown = texture; };
    manager->ChangeAvatarImage();
    ASSERT_TRUE(world.RunUntil([&] { return shown != nullptr; }));

    EXPECT_EQ(shown->width(), 256);
    EXPECT_EQ(shown->height(), 256);
    // The corner is red in the source, so green here shows that the margins were cut off before
    // scaling.
    EXPECT_EQ(shown->GetPixel(0, 0), engine::Color(0, 1, 0, 1)) << "only the centred square";
    EXPECT_EQ(avatar->Url(), uploadUrl);
    EXPECT_TRUE(UserManager::PlayerData()->user->profile_picture.empty())
        << "the record's own field is left alone";
    const auto put = storage.RequestsTo("PUT", "/bucket/me-1.png");
    ASSERT_EQ(put.size(), 1u);
    engine::Texture uploaded;
    // Decodes the bytes the storage server received, so the check covers what was sent and not
    // just what is shown.
    ASSERT_TRUE(uploaded.LoadImage(put[0].body));
    EXPECT_EQ(uploaded.width(), 256);
    EXPECT_FALSE(log.Contains("s3cr3t"));
    EXPECT_EQ(Progressions().back(), "Start pick_profile_image");
}

// Lets the change fail at three points in turn: the pick, the loading of the file and the request
// for an upload address. Each must be logged, and the avatar must end up without a texture.
TEST_F(AvatarUploadTest, PickErrorsAndFailedUploadsChangeNothing) {
    gallery->ScriptPickError("Permission denied");
    manager->ChangeAvatarImage();
    world.RunFrames(3);
    EXPECT_TRUE(log.Contains("Couldn't pick image: Permission denied"));

    // Three bytes are no image, so the pick succeeds but the loading fails.
    testsupport::WriteFileBytes(world.dataPath() + "/gallery/broken.png", {1, 2, 3});
    gallery->ScriptPick({world.dataPath() + "/gallery/broken.png"});
    manager->ChangeAvatarImage();
    world.RunFrames(3);
    EXPECT_TRUE(log.Contains("InternalError on image load: "));

    server.Script("POST", "/uploads", ServerAnswer::Json(400, "no uploads today"));
    gallery->ScriptPick({WidePicture()});
    manager->ChangeAvatarImage();
    ASSERT_TRUE(world.RunUntil([&] { return log.Contains("InternalError on image upload: "); }));
    EXPECT_TRUE(log.Contains("no uploads today"));
    EXPECT_FALSE(UserManager::PlayerData()->user->ImageData()->HasTexture());
    Settle();
    // One request in total: the first two failures stop before the server is asked, and the
    // refused one is not tried again.
    EXPECT_EQ(server.RequestsTo("POST", "/uploads").size(), 1u);
}

}  // namespace
