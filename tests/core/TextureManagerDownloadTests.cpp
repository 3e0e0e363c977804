/*
 * Runs the picture cache against a loopback HTTPS server and checks where a texture comes from:
 * network, memory or disk. A test scripts an answer for a path, wraps the matching URL in a topic
 * or avatar handle, then asks the cache and steps frames until the callback fires. The server's
 * request log is the evidence throughout, because a repeat answer that adds no request must have
 * come from memory or from the PNG under the data path. The failure tests tell apart an answer
 * that cannot be decoded, which is remembered, and a failed request, which is not.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/ApiManager.h"
#include "core/TextureManager.h"
#include "core/UpdateManager.h"
#include "data/AvatarImageData.h"
#include "data/TopicImageData.h"
#include "engine/GameObject.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ServerAnswer;

// Copies the encoded bytes into the body unchanged, so the declared content type and the real
// format are independent of each other.
ServerAnswer Picture(const std::vector<std::uint8_t>& encoded, const char* type) {
    ServerAnswer answer;
    answer.contentType = type;
    answer.body.assign(encoded.begin(), encoded.end());
    return answer;
}

ServerAnswer Jpeg(int width, int height, engine::Color color) {
    return Picture(engine::Texture(width, height, color).EncodeToJPG(95), "image/jpeg");
}

// A PNG file starts with one non-text byte followed by the letters PNG, so bytes 1 to 3 are
// compared. A missing or shorter file leaves zeros in the buffer and gives false.
bool IsPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return std::string(magic + 1, 3) == "PNG";
}

// The routine host and the picture host on loopback HTTPS.
class TextureManagerDownloadTest : public testsupport::WorldTest {
protected:
    // Both steps have to come before a test's first request: the client must accept the loopback
    // server's certificate, and the UpdateManager component must exist in the fresh world.
    void SetUp() override {
        cdn.TrustInClient();
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    }

    std::string Url(const std::string& path) const { return cdn.baseUrl() + "/" + path; }
    fs::path Data() const { return world.dataPath(); }

    // Asks the cache and runs frames until it answers.
    engine::TexturePtr Get(BaseImageData* data) {
        // A separate flag marks the answer because null is a legitimate result; waiting for a
        // non-null texture would time out in the failure tests. A timeout is recorded as a
        // non-fatal failure and null is returned.
        bool answered = false;
        engine::TexturePtr texture;
        TextureManager::TryGetTexture(data, [&](BaseImageData*, engine::TexturePtr t) {
            answered = true;
            texture = std::move(t);
        });
        EXPECT_TRUE(world.RunUntil([&] { return answered; }, 30));
        return texture;
    }
    // Counts requests that reached the server, whatever it answered, so a 503 counts as well. The
    // path is given without its leading slash, as for Url.
    std::size_t Downloads(const std::string& path) const {
        return cdn.RequestsTo("GET", "/" + path).size();
    }

    testsupport::LoopbackServer cdn;
};

TEST_F(TextureManagerDownloadTest, ADownloadIsKeptOnceAsPngThenAnsweredFromMemoryAndDisk) {
    struct Case {
        std::string path;
        std::shared_ptr<BaseImageData> handle;
        const char* file;
    };
    // The expected names show three rules. A topic keeps its folder and swaps .jpg for .png. A
    // default avatar keeps its full name and gets a second .png. A user avatar loses its bucket
    // and the part from the underscore on, so u42_1700000000.jpg becomes u42.png.
    const std::vector<Case> cases = {
        {"topics/Topic+-+General/5.jpg", nullptr, "topics/Topic+-+General/5.png"},
        {"media/default_profile_pictures/Avatar_11.png", nullptr,
         "avatars/default_profile_pictures/Avatar_11.png.png"},
        {"bucket/u42_1700000000.jpg", nullptr, "avatars/u42.png"},
    };
    // The case is copied because the table is const and the handle is filled in here.
    for (Case c : cases) {
        SCOPED_TRACE(c.path);
        // The served bytes are JPEG even for the path ending in .png, so finding a PNG on disk
        // proves that the cache encoded the picture again.
        cdn.Script("GET", "/" + c.path, Jpeg(8, 4, engine::Color(0, 0, 1, 1)));
        if (c.path.rfind("topics", 0) == 0)
            c.handle = BaseImageData::Create<TopicImageData>(Url(c.path));
        else
            c.handle = BaseImageData::Create<AvatarImageData>(Url(c.path));

        engine::TexturePtr downloaded = Get(c.handle.get());
        ASSERT_TRUE(downloaded);
        EXPECT_EQ(downloaded->width(), 8);
        // JPEG is lossy, so blue is checked against a threshold instead of exactly 1.
        EXPECT_GT(downloaded->GetPixel(4, 2).b, 0.9f);
        ASSERT_TRUE(fs::is_regular_file(Data() / c.file));
        EXPECT_TRUE(IsPng(Data() / c.file));
        EXPECT_EQ(testsupport::DecodeImageFile(Data() / c.file).width(), 8);

        // The same pointer means that the texture was answered from memory.
        EXPECT_EQ(Get(c.handle.get()), downloaded);
        // Dropping the memory copy forces the next request to the file. The reloaded texture is a
        // different object with the same width, and the request count stays at 1.
        TextureManager::RemoveTextureFromMemory(c.handle.get());
        engine::TexturePtr fromDisk = Get(c.handle.get());
        ASSERT_TRUE(fromDisk);
        EXPECT_NE(fromDisk, downloaded);
        EXPECT_EQ(fromDisk->width(), 8);
        EXPECT_EQ(Downloads(c.path), 1u);
    }
}

TEST_F(TextureManagerDownloadTest, ACorruptedFileIsReplacedByAFreshDownload) {
    const std::string path = "topics/Sports/9.jpg";
    cdn.Script("GET", "/" + path, Jpeg(6, 6, engine::Color(1, 0, 0, 1)));
    fs::create_directories(Data() / "topics/Sports");
    // The temporary stream is closed at the end of this statement, so the broken file is complete
    // on disk before the cache looks for it.
    std::ofstream(Data() / "topics/Sports/9.png") << "half a picture";
    testsupport::LogRecorder log;

    auto topic = BaseImageData::Create<TopicImageData>(Url(path));
    engine::TexturePtr texture = Get(topic.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(Downloads(path), 1u);
    EXPECT_EQ(testsupport::DecodeImageFile(Data() / "topics/Sports/9.png").width(), 6);
    EXPECT_TRUE(log.Contains("it is deleted and downloaded again"));
}

TEST_F(TextureManagerDownloadTest, AnAnswerThatIsNoPicturePinsNoneUntilRemoved) {
    const std::string path = "topics/Broken/1.jpg";
    // The status is 200, so the transfer itself succeeds and it is the decoding that fails.
    cdn.Script("GET", "/" + path, ServerAnswer::Json(200, "<html>not a picture</html>"));
    auto topic = BaseImageData::Create<TopicImageData>(Url(path));

    EXPECT_EQ(Get(topic.get()), nullptr);
    // No frame runs between this request and the check of the counter, so the remembered null has
    // to be delivered inside the call itself.
    int calls = 0;
    TextureManager::TryGetTexture(topic.get(), [&](BaseImageData*, engine::TexturePtr t) {
        ++calls;
        EXPECT_EQ(t, nullptr);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Downloads(path), 1u);
    EXPECT_FALSE(fs::exists(Data() / "topics/Broken/1.png"));

    // Removal also clears a remembered failure. The path now serves a real picture, and the second
    // request fetches it.
    TextureManager::RemoveTextureFromMemory(topic.get());
    cdn.Script("GET", "/" + path, Jpeg(2, 2, engine::Color::white()));
    EXPECT_TRUE(Get(topic.get()));
    EXPECT_EQ(Downloads(path), 2u);
}

TEST_F(TextureManagerDownloadTest, ANetworkFailureStoresNothingAndTheNextRequestTriesAgain) {
    const std::string path = "topics/Later/2.jpg";
    // The first request gets the 503 and the second the picture.
    cdn.ScriptSequence("GET", "/" + path,
                       {ServerAnswer::Json(503, "busy"), Jpeg(3, 3, engine::Color::white())});
    auto topic = BaseImageData::Create<TopicImageData>(Url(path));

    EXPECT_EQ(Get(topic.get()), nullptr);
    // Unlike an undecodable body, a failed request leaves no entry in memory, which is why the
    // next call goes to the server again.
    EXPECT_FALSE(TextureManager::IsInMemory(topic.get()));
    EXPECT_TRUE(Get(topic.get()));
    EXPECT_EQ(Downloads(path), 2u);
}

TEST_F(TextureManagerDownloadTest, AHandleGoneBeforeItsDownloadEndsIsNotCalledBack) {
    const std::string path = "topics/Gone/3.jpg";
    cdn.Script("GET", "/" + path, Jpeg(3, 3, engine::Color::white()));
    auto topic = BaseImageData::Create<TopicImageData>(Url(path));
    bool called = false;
    TextureManager::TryGetTexture(topic.get(),
                                  [&](BaseImageData*, engine::TexturePtr) { called = true; });
    // Drops the test's reference while the request is still under way.
    topic.reset();
    // The waits go in order: the request reaches the server, the answer is delivered, then five
    // more frames give a late callback the chance to show itself. Checking earlier could pass
    // merely because nothing had happened yet.
    ASSERT_TRUE(world.RunUntil([&] { return Downloads(path) == 1; }, 10));
    ASSERT_TRUE(world.RunUntilAnswered());
    world.RunFrames(5);
    EXPECT_FALSE(called);
}

TEST_F(TextureManagerDownloadTest, AHandleAnnouncesItsDownloadedTexture) {
    const std::string path = "topics/Handles/4.jpg";
    cdn.Script("GET", "/" + path, Jpeg(5, 5, engine::Color::white()));
    auto topic = BaseImageData::Create<TopicImageData>(Url(path));
    engine::TexturePtr announced;
    topic->OnTextureReady.Add([&](engine::TexturePtr t) { announced = std::move(t); });

    // Both calls return null at once because the download is pending, and together they cause a
    // single request. The texture arrives later through OnTextureReady.
    EXPECT_EQ(topic->GetTexture(1), nullptr);
    EXPECT_EQ(topic->GetTexture(2), nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return announced != nullptr; }, 30));
    EXPECT_EQ(announced->width(), 5);
    EXPECT_EQ(Downloads(path), 1u);
    // Once announced, the same texture is returned directly.
    EXPECT_EQ(topic->GetTexture(3), announced);
}

}  // namespace
