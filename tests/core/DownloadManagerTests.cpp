/*
 * Checks texture downloads against a loopback server and the local disk. Each test scripts an
 * answer or writes a file, then calls the Download helper, which turns the callback interface into
 * a plain return value by running frames until the answer comes. The tests then look at the
 * returned texture, the saved file and the log.
 */
#include "core/DownloadManager.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ServerAnswer;

class DownloadManagerTest : public testsupport::WorldTest {
protected:
    void SetUp() override { cdn.TrustInClient(); }

    // Calls DownloadTexture and runs frames until it answers.
    engine::TexturePtr Download(const std::string& url, const std::string& savingPath = {}) {
        // The callback writes to these locals by reference, and the frames run below let it do so
        // before the return. A missing answer fails the expectation, which tells it apart from an
        // answer of null.
        bool answered = false;
        engine::TexturePtr texture;
        DownloadManager::Instance()->DownloadTexture(url, savingPath, [&](engine::TexturePtr t) {
            answered = true;
            texture = std::move(t);
        });
        EXPECT_TRUE(world.RunUntil([&] { return answered; }, 30));
        return texture;
    }

    testsupport::LoopbackServer cdn;
    testsupport::LogRecorder log;
};

TEST_F(DownloadManagerTest, AWebPictureIsNamedAndKeptAsPng) {
    ServerAnswer jpeg;
    jpeg.contentType = "image/jpeg";
    // The sides differ, 7 by 5, so swapped dimensions would show.
    const auto encoded = engine::Texture(7, 5, engine::Color(0, 1, 0, 1)).EncodeToJPG(95);
    jpeg.body.assign(encoded.begin(), encoded.end());
    cdn.Script("GET", "/art/banner.jpg", jpeg);
    // Nothing in this test creates the downloads/today folders; the save has to.
    const fs::path saved = fs::path(world.dataPath()) / "downloads/today/banner.png";

    engine::TexturePtr texture = Download(cdn.baseUrl() + "/art/banner.jpg", saved.string());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "banner");
    EXPECT_EQ(texture->width(), 7);
    // The width was read from the returned texture, the height comes from the file on disk, so
    // both results are covered.
    EXPECT_EQ(testsupport::DecodeImageFile(saved).height(), 5);
}

TEST_F(DownloadManagerTest, AFailedDownloadIsLoggedAndAnswersNone) {
    cdn.Script("GET", "/art/missing.jpg", ServerAnswer::Json(404, "no"));
    EXPECT_EQ(Download(cdn.baseUrl() + "/art/missing.jpg", world.dataPath() + "/m.png"), nullptr);
    EXPECT_TRUE(log.Contains("404"));
    // The body of the 404 answer must not end up in the requested file.
    EXPECT_FALSE(fs::exists(world.dataPath() + "/m.png"));
}

TEST_F(DownloadManagerTest, ALocalPathIsReadFromDisk) {
    // The name has no extension, so loading cannot depend on one.
    const fs::path file = fs::path(world.dataPath()) / "localpicture";
    const auto png = engine::Texture(3, 3, engine::Color::white()).EncodeToPNG();
    testsupport::WriteFileBytes(file, png);
    engine::TexturePtr texture = Download(file.string());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);

    EXPECT_EQ(Download(world.dataPath() + "/nothing_here"), nullptr);
    EXPECT_TRUE(log.Contains("No such image file by path: " + world.dataPath() + "/nothing_here"));
}

}  // namespace
