/*
 * Drives image handles through their whole life: two askers sharing one load, return of the
 * texture, disposal at sign-out and the naming of the kept file. A loopback server plays the
 * picture host, so a test can count requests and tell a download from a read of memory or disk.
 * Loads finish while the test world runs frames, so a test asks for the texture first, then runs
 * the world, then looks at the handle. Records reach their handles through a registry keyed by
 * record id, which the later tests fill by registering topics and a mission.
 */
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/UserManager.h"
#include "core/TextureManager.h"
#include "core/UpdateManager.h"
#include "data/AvatarImageData.h"
#include "data/ImageDataManager.h"
#include "data/MissionData.h"
#include "data/MissionImageData.h"
#include "data/QuestionImageData.h"
#include "data/TopicData.h"
#include "data/TopicImageData.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// A handle exists only inside a shared_ptr (BaseImageData::Create): one on the
// stack or in a member would be written through by a load that ends after it
// is gone.
static_assert(!std::is_constructible_v<TopicImageData, std::string>);
static_assert(!std::is_constructible_v<AvatarImageData, const std::string&>);
static_assert(!std::is_constructible_v<MissionImageData, const char*>);
static_assert(!std::is_constructible_v<QuestionImageData, std::string>);
static_assert(!std::is_default_constructible_v<TopicImageData>);

using testsupport::ServerAnswer;

// Encodes a solid picture as real PNG bytes, so the client has to decode what it receives. The
// size given here comes back as the texture's size, which is how a test recognises the served
// picture.
ServerAnswer Png(int width, int height) {
    std::vector<std::uint8_t> encoded =
        engine::Texture(width, height, engine::Color(1, 0, 0, 1)).EncodeToPNG();
    ServerAnswer answer;
    answer.contentType = "image/png";
    answer.body.assign(encoded.begin(), encoded.end());
    return answer;
}

// Handles over the real image cache, with pictures served on loopback HTTPS.
class ImageHandleTest : public testsupport::WorldTest {
protected:
    // The client has to trust the server's certificate before the first request, and the
    // UpdateManager component has to exist before the tests run frames. The scripted path is the
    // one that Topic and the tests pass to Url.
    void SetUp() override {
        cdn.TrustInClient();
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        cdn.Script("GET", "/topics/Topic+-+General/5.jpg", Png(4, 3));
    }
    std::string Url(const std::string& path) const { return cdn.baseUrl() + "/" + path; }
    // Counts what reached the server for the one scripted picture. A texture answered from memory
    // or from the kept file leaves the number as it was, so an unchanged count after a successful
    // GetTexture means no new download.
    std::size_t Downloads() const {
        return cdn.RequestsTo("GET", "/topics/Topic+-+General/5.jpg").size();
    }
    // Makes a new record on each call, even for an id used before, and gives every record the same
    // picture. Records with equal ids are therefore separate objects, and any handle they share
    // must come from the registry.
    std::shared_ptr<TopicData> Topic(const std::string& id) const {
        auto topic = std::make_shared<TopicData>();
        topic->id = id;
        topic->image_square = Url("topics/Topic+-+General/5.jpg");
        return topic;
    }

    // GoogleTest builds a new fixture for each test, so the request count starts at zero in every
    // one.
    testsupport::LoopbackServer cdn;
};

TEST_F(ImageHandleTest, TwoRequestsBeforeTheLoadFinishesStartOneLoad) {
    auto handle = BaseImageData::Create<TopicImageData>(Url("topics/Topic+-+General/5.jpg"));
    std::vector<engine::TexturePtr> seenByFirst, seenBySecond;
    handle->OnTextureReady += [&seenByFirst](engine::TexturePtr t) { seenByFirst.push_back(t); };
    handle->OnTextureReady += [&seenBySecond](engine::TexturePtr t) { seenBySecond.push_back(t); };

    // Nothing is in memory yet, so the first call returns null and starts the load. The second
    // call, under another id, also returns null but only joins the waiting: the counter goes to 2
    // while the server sees one request.
    EXPECT_FALSE(handle->GetTexture(1));
    EXPECT_TRUE(handle->IsRequesting());
    EXPECT_FALSE(handle->GetTexture(2));
    EXPECT_EQ(handle->ReferencesCounter(), 2);

    ASSERT_TRUE(world.RunUntil([&] { return !seenByFirst.empty(); }, 30));
    // Extra frames after the first event give a second download or a repeated event time to appear
    // before the counts are checked.
    world.RunFrames(5);
    EXPECT_EQ(Downloads(), 1u);
    ASSERT_EQ(seenByFirst.size(), 1u);
    ASSERT_TRUE(seenByFirst[0]);
    EXPECT_EQ(seenByFirst[0]->width(), 4);
    // Compares pointers, so both listeners must have received the very same texture object, not
    // two equal pictures.
    EXPECT_EQ(seenBySecond, seenByFirst);
    EXPECT_TRUE(handle->HasTexture());
    EXPECT_FALSE(handle->IsRequesting());
    EXPECT_EQ(handle->GetTexture(3), seenByFirst[0]) << "held: no further load";
    EXPECT_EQ(Downloads(), 1u);
}

TEST_F(ImageHandleTest, TheLastReturnDisposesTheTexture) {
    auto handle = BaseImageData::Create<TopicImageData>(Url("topics/Topic+-+General/5.jpg"));
    handle->GetTexture(1);
    handle->GetTexture(2);
    ASSERT_TRUE(world.RunUntil([&] { return handle->HasTexture(); }, 30));

    // Ids 1 and 2 both hold the texture. Returning 1 leaves one holder and the texture stays;
    // returning 2 leaves none, and the texture goes from the handle and from the texture manager's
    // memory.
    handle->ReturnTexture(1);
    EXPECT_TRUE(handle->HasTexture());
    handle->ReturnTexture(2);
    EXPECT_FALSE(handle->HasTexture());
    EXPECT_FALSE(TextureManager::IsInMemory(handle.get()));

    // A disposed handle loads again, now from the kept file.
    EXPECT_TRUE(handle->GetTexture(1));
    // The texture came back from the call itself, with no frames run and the count still at 1, so
    // the kept file was the source.
    EXPECT_EQ(Downloads(), 1u);
    // Returning an id that never asked leaves a texture others still hold...
    handle->ReturnTexture(99);
    EXPECT_TRUE(handle->HasTexture());
    // ...and drops one that nobody holds.
    handle->ReturnTexture(1);
    // SetTexture puts a picture in without recording a holder. A return under the unknown id 99
    // therefore finds nobody left holding it and drops it, unlike the same call a few lines above,
    // when id 1 still held it.
    handle->SetTexture(std::make_shared<engine::Texture>(2, 2, engine::Color(0, 1, 0, 1)));
    ASSERT_TRUE(handle->HasTexture());
    handle->ReturnTexture(99);
    EXPECT_FALSE(handle->HasTexture());
}

TEST_F(ImageHandleTest, AHandleWithoutUrlNeverLoads) {
    auto handle = BaseImageData::Create<QuestionImageData>("");
    EXPECT_FALSE(handle->GetTexture(1));
    EXPECT_FALSE(handle->IsRequesting());
    auto builtIn = std::make_shared<engine::Texture>(2, 2);
    // A texture set from outside is served by GetTexture like a loaded one, and setting null takes
    // it away again.
    handle->SetTexture(builtIn);
    EXPECT_EQ(handle->GetTexture(2), builtIn);
    handle->SetTexture(nullptr);
    EXPECT_FALSE(handle->HasTexture());
}

TEST_F(ImageHandleTest, RecordsWithTheSameIdShareOneHandle) {
    auto first = Topic("t1");
    auto second = Topic("t1");
    // The order matters: the first call files a handle under "t1", and the second finds it there
    // instead of making its own.
    ImageDataManager::RegisterData(*first);
    ImageDataManager::RegisterData(*second);
    ASSERT_TRUE(first->ImageData());
    EXPECT_EQ(first->ImageData(), second->ImageData());
    // The last folder of the URL stays in the name, while the extension becomes png whatever the
    // server's file was called.
    EXPECT_EQ(first->ImageData()->LocalFileName(), "Topic+-+General/5.png");

    // A topic whose details are being fetched takes no handle; its id is still filed.
    auto fetching = Topic("t2");
    fetching->IsRequesting = true;
    ImageDataManager::RegisterData(*fetching);
    EXPECT_FALSE(fetching->ImageData());
    EXPECT_TRUE(ImageDataManager::ImagesDictionary().contains("t2"));

    // An id already filed answers with its handle, whatever the record's kind.
    MissionData mission;
    mission.id = "t1";
    ImageDataManager::RegisterData(mission);
    EXPECT_EQ(mission.ImageData(), first->ImageData());
}

TEST_F(ImageHandleTest, SignOutDisposesEveryHandleAndEmptiesTheRegistry) {
    auto topic = Topic("t1");
    ImageDataManager::RegisterData(*topic);
    auto handle = topic->ImageData();
    // The handle must really hold a texture before the sign-out, or the check that it was disposed
    // would prove nothing.
    handle->GetTexture(1);
    ASSERT_TRUE(world.RunUntil([&] { return handle->HasTexture(); }, 30));

    auto player = std::make_shared<UserFullData>();
    // The same player is passed both times, so the flag alone makes the difference: true leaves
    // the handles as they are, false disposes them and clears the registry.
    UserManager::OnUserAuthChange(player, true);
    EXPECT_TRUE(handle->HasTexture());
    UserManager::OnUserAuthChange(player, false);
    EXPECT_TRUE(ImageDataManager::ImagesDictionary().empty());
    EXPECT_FALSE(handle->HasTexture());
    EXPECT_EQ(topic->ImageData(), handle) << "records keep their handle";

    // After signing in again the picture comes from disk.
    auto again = Topic("t1");
    ImageDataManager::RegisterData(*again);
    // The registry was emptied, so the same id gets a new handle, although the old topic still
    // keeps the former one.
    EXPECT_NE(again->ImageData(), handle);
    EXPECT_TRUE(again->ImageData()->GetTexture(7));
    EXPECT_EQ(Downloads(), 1u);
}

TEST_F(ImageHandleTest, LocalFileNamesFollowEachKindsRule) {
    struct Case {
        std::shared_ptr<BaseImageData> handle;
        const char* localFileName;
    };
    // A default avatar keeps its full file name and gets ".png" added, hence the double ending. An
    // uploaded avatar is cut at the underscore, so "u42_1700000000.jpg" gives "u42.png". Topics
    // and missions keep their last folder, a query such as "?v=2" is dropped, and a question keeps
    // just the file name.
    const Case cases[] = {
        {BaseImageData::Create<AvatarImageData>("https://cdn/x/default_profile_pictures/Avatar_11.png"),
         "Avatar_11.png.png"},
        {BaseImageData::Create<AvatarImageData>("https://cdn/bucket/u42_1700000000.jpg"), "u42.png"},
        {BaseImageData::Create<AvatarImageData>("https://cdn/bucket/portrait.jpg"), "portrait.png"},
        {BaseImageData::Create<TopicImageData>("https://cdn/Topic+-+General/5.jpg"),
         "Topic+-+General/5.png"},
        {BaseImageData::Create<TopicImageData>("https://cdn/Topic+-+General/5.jpg?v=2"),
         "Topic+-+General/5.png"},
        {BaseImageData::Create<MissionImageData>("https://cdn/missions/Daily/win.jpg"), "Daily/win.png"},
        {BaseImageData::Create<QuestionImageData>("https://cdn/q/abc.jpeg"), "abc.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle->Url());
        EXPECT_EQ(c.handle->LocalFileName(), c.localFileName);
        EXPECT_EQ(c.handle->OldFilename(), "");
    }
    // Picks the default avatar by position, so that case has to stay first in the table.
    auto avatar = std::dynamic_pointer_cast<AvatarImageData>(cases[0].handle);
    EXPECT_TRUE(avatar->IsDefault());
    EXPECT_EQ(TextureManager::LocalPath(avatar.get()).parent_path().filename(),
              "default_profile_pictures");

    // Both URLs reduce to "u42.png", so a newer upload has the same file name as the old one and
    // the two names are equal. For the topic below they differ, "A/1.png" and "B/2.png", and the
    // old name is what still tells where the former picture was kept.
    auto uploaded = BaseImageData::Create<AvatarImageData>("https://cdn/bucket/u42_1.jpg");
    uploaded->UpdateUrl("https://cdn/bucket/u42_2.jpg");
    EXPECT_EQ(uploaded->OldFilename(), "u42.png");
    EXPECT_EQ(uploaded->LocalFileName(), "u42.png");
    auto topic = BaseImageData::Create<TopicImageData>("https://cdn/A/1.jpg");
    topic->UpdateUrl("https://cdn/B/2.jpg");
    EXPECT_EQ(topic->OldFilename(), "A/1.png");
    EXPECT_EQ(topic->LocalFileName(), "B/2.png");
    topic->UpdateUrl("");
    EXPECT_EQ(topic->LocalFileName(), "B/2.png") << "an empty URL keeps the name";
    EXPECT_EQ(topic->ToString(),
              "TopicImageData\nLocal file name: B/2.png\nIs requesting: False"
              "\nTexture is null? True");
}

}  // namespace
