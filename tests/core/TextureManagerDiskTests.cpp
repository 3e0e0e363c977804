#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextureManager.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// A handle as the cache sees it, with its names set directly.
class TestImage : public CachedImage {
public:
    TestImage(std::string folder, std::string localFileName, std::string url = {})
        : folder_(std::move(folder)), local_(std::move(localFileName)), url_(std::move(url)) {}
    const std::string& Url() const override { return url_; }
    const std::string& LocalFileName() const override { return local_; }
    const std::string& OldFilename() const override { return old_; }
    std::string CacheFolderName() const override { return folder_; }
    void Rename(std::string localFileName) {
        old_ = local_;
        local_ = std::move(localFileName);
    }

private:
    std::string folder_, local_, url_, old_;
};

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::vector<std::uint8_t> Png(int width, int height, engine::Color color) {
    return engine::Texture(width, height, color).EncodeToPNG();
}

engine::Texture Decode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::Texture texture;
    texture.LoadImage(bytes);
    return texture;
}

struct Answer {
    int calls = 0;
    engine::TexturePtr texture;
    TextureManager::TextureCallback Callback() {
        return [this](CachedImage*, engine::TexturePtr t) {
            ++calls;
            texture = std::move(t);
        };
    }
};

class TextureManagerDiskTest : public testsupport::WorldTest {
protected:
    fs::path Data() const { return world.dataPath(); }
};

TEST_F(TextureManagerDiskTest, FileOnDiskIsAnsweredWithinTheCallThenFromMemory) {
    WriteBytes(Data() / "topics/Topic+-+General/5.png", Png(3, 2, engine::Color(0, 1, 0, 1)));
    TestImage topic(TextureManager::TOPICS_FOLDER_NAME, "Topic+-+General/5.png");

    Answer first;
    TextureManager::TryGetTexture(&topic, first.Callback());
    ASSERT_EQ(first.calls, 1);
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.texture->width(), 3);
    EXPECT_EQ(first.texture->name(), "Topic+-+General/5.png");
    EXPECT_EQ(first.texture->GetPixel(1, 1), engine::Color(0, 1, 0, 1));

    Answer second;
    TextureManager::TryGetTexture(&topic, second.Callback());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.texture, first.texture);

    TextureManager::RemoveTextureFromMemory(&topic);
    EXPECT_TRUE(first.texture->isDestroyed());
    Answer third;
    TextureManager::TryGetTexture(&topic, third.Callback());
    ASSERT_TRUE(third.texture);
    EXPECT_NE(third.texture, first.texture);
    EXPECT_EQ(third.texture->width(), 3);
}

TEST_F(TextureManagerDiskTest, TwoHandlesOfOneFileGetTwoTextures) {
    WriteBytes(Data() / "avatars/default_profile_pictures/Avatar_11.png.png",
               Png(2, 2, engine::Color::white()));
    TestImage one(TextureManager::DEFAULT_AVATARS_FOLDER_NAME, "Avatar_11.png.png");
    TestImage two(TextureManager::DEFAULT_AVATARS_FOLDER_NAME, "Avatar_11.png.png");
    Answer a, b;
    TextureManager::TryGetTexture(&one, a.Callback());
    TextureManager::TryGetTexture(&two, b.Callback());
    ASSERT_TRUE(a.texture && b.texture);
    EXPECT_NE(a.texture, b.texture);
}

TEST_F(TextureManagerDiskTest, AFileIsWrittenOnlyWhenNoneExists) {
    TestImage mission(TextureManager::MISSIONS_FOLDER_NAME, "Daily/7.png");
    auto red = std::make_shared<engine::Texture>(2, 2, engine::Color(1, 0, 0, 1));
    auto blue = std::make_shared<engine::Texture>(4, 4, engine::Color(0, 0, 1, 1));

    EXPECT_TRUE(TextureManager::SaveTextureToLocalStorage(&mission, red));
    EXPECT_TRUE(TextureManager::SaveTextureToLocalStorage(&mission, blue));
    const engine::Texture kept = Decode(Data() / "missions/Daily/7.png");
    EXPECT_EQ(kept.width(), 2);
    EXPECT_EQ(kept.GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(fs::exists(Data() / "missions/Daily/7.png.part"));
}

TEST_F(TextureManagerDiskTest, AFailedWriteIsReportedAndLeavesNoFile) {
    TestImage avatar(TextureManager::AVATARS_FOLDER_NAME, "blocked.png");
    // Something in the way of the temporary file stands for a full disk.
    fs::create_directories(Data() / "avatars/blocked.png.part");
    testsupport::LogRecorder log;
    EXPECT_FALSE(TextureManager::SaveTextureToLocalStorage(
        &avatar, std::make_shared<engine::Texture>(2, 2, engine::Color::white())));
    EXPECT_FALSE(fs::exists(Data() / "avatars/blocked.png"));
    EXPECT_TRUE(log.Contains("Cannot keep picture"));
}

TEST_F(TextureManagerDiskTest, ReplaceDropsOldTextureAndFileAndKeepsTheNew) {
    WriteBytes(Data() / "avatars/old.png", Png(2, 2, engine::Color::white()));
    TestImage avatar(TextureManager::AVATARS_FOLDER_NAME, "old.png");
    Answer loaded;
    TextureManager::TryGetTexture(&avatar, loaded.Callback());
    ASSERT_TRUE(loaded.texture);

    avatar.Rename("new.png");
    auto fresh = std::make_shared<engine::Texture>(5, 5, engine::Color(0, 0, 1, 1));
    TextureManager::ReplaceTexture(&avatar, fresh);

    EXPECT_TRUE(loaded.texture->isDestroyed());
    EXPECT_FALSE(fs::exists(Data() / "avatars/old.png"));
    EXPECT_EQ(Decode(Data() / "avatars/new.png").width(), 5);
    EXPECT_EQ(TextureManager::TextureInMemory(&avatar), fresh);
    EXPECT_FALSE(fresh->isDestroyed());
}

TEST_F(TextureManagerDiskTest, ReplacingWithTheHeldTextureKeepsIt) {
    TestImage avatar(TextureManager::AVATARS_FOLDER_NAME, "same.png");
    auto texture = std::make_shared<engine::Texture>(2, 2, engine::Color::white());
    TextureManager::ReplaceTexture(&avatar, texture);
    TextureManager::ReplaceTexture(&avatar, texture);
    EXPECT_FALSE(texture->isDestroyed());
    EXPECT_EQ(TextureManager::TextureInMemory(&avatar), texture);
}

TEST_F(TextureManagerDiskTest, NoFileNameFromAUrlReachesOutsideItsFolder) {
    const fs::path outside = Data().parent_path();
    const std::vector<std::string> hostile = {
        "../../escape.png",
        "/etc/escape.png",
        "..\\..\\escape.png",
        "a/../../escape.png",
        "..",
        "topic/..",
        "./.",
        "x\n/../y.png",
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        fs::remove_all(Data() / "topics");
        TestImage image(TextureManager::TOPICS_FOLDER_NAME, name);
        const fs::path path = TextureManager::LocalPath(&image);
        ASSERT_FALSE(path.empty());
        const fs::path resolved = fs::weakly_canonical(path);
        const fs::path folder = fs::weakly_canonical(Data() / "topics");
        EXPECT_EQ(resolved.string().rfind(folder.string() + "/", 0), 0u) << resolved;
        ASSERT_TRUE(TextureManager::SaveTextureToLocalStorage(
            &image, std::make_shared<engine::Texture>(1, 1, engine::Color::white())));
        EXPECT_TRUE(fs::is_regular_file(resolved));
    }
    EXPECT_FALSE(fs::exists(outside / "escape.png"));
    EXPECT_FALSE(fs::exists(Data() / "escape.png"));
}

TEST_F(TextureManagerDiskTest, SafeFileNameKeepsOrdinaryNames) {
    EXPECT_EQ(TextureManager::SafeFileName("Topic+-+General"), "Topic+-+General");
    EXPECT_EQ(TextureManager::SafeFileName("Avatar_11.png.png"), "Avatar_11.png.png");
    EXPECT_EQ(TextureManager::SafeFileName(".."), "__");
    EXPECT_EQ(TextureManager::SafeFileName(""), "_");
    EXPECT_EQ(TextureManager::SafeRelativePath("Topic+-+General/5.png"),
              fs::path("Topic+-+General") / "5.png");
}

TEST_F(TextureManagerDiskTest, OldFileRemovalStaysInsideTheFolder) {
    WriteBytes(Data() / "victim.png", Png(1, 1, engine::Color::white()));
    TestImage avatar(TextureManager::AVATARS_FOLDER_NAME, "../victim.png");
    avatar.Rename("new.png");
    TextureManager::TryRemoveTextureFromLocalStorage(&avatar);
    EXPECT_TRUE(fs::exists(Data() / "victim.png"));
}

TEST_F(TextureManagerDiskTest, StartEmptiesTheDefaultAvatarsFolderOnly) {
    WriteBytes(Data() / "avatars/default_profile_pictures/Avatar_1.png.png",
               Png(1, 1, engine::Color::white()));
    WriteBytes(Data() / "avatars/abc.png", Png(1, 1, engine::Color::white()));
    testsupport::LogRecorder log;
    engine::GameObject::Create("Textures")->AddComponent<TextureManager>();
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains("Default avatars cache deleted!"));
    EXPECT_FALSE(fs::exists(Data() / "avatars/default_profile_pictures"));
    EXPECT_TRUE(fs::exists(Data() / "avatars/abc.png"));
}

TEST_F(TextureManagerDiskTest, WipeLeavesMissionsAndQuestionPictures) {
    for (const char* file : {"topics/T/1.png", "avatars/a.png",
                             "avatars/default_profile_pictures/d.png", "missions/M/2.png", "q.png"})
        WriteBytes(Data() / file, Png(1, 1, engine::Color::white()));
    testsupport::LogRecorder log;
    TextureManager::WipeAllSavedTextures();
    EXPECT_FALSE(fs::exists(Data() / "topics"));
    EXPECT_FALSE(fs::exists(Data() / "avatars"));
    EXPECT_TRUE(fs::exists(Data() / "missions/M/2.png"));
    EXPECT_TRUE(fs::exists(Data() / "q.png"));
    EXPECT_TRUE(log.Contains("Topics images removed from path: " + (Data() / "topics").string()));
    EXPECT_TRUE(log.Contains("Avatars images removed from path: " + (Data() / "avatars").string()));
}

TEST_F(TextureManagerDiskTest, AHandleThatGoesAwayLeavesNoEntry) {
    WriteBytes(Data() / "q.png", Png(1, 1, engine::Color::white()));
    const CachedImage* address = nullptr;
    {
        TestImage question("", "q.png");
        address = &question;
        TextureManager::TryGetTexture(&question, nullptr);
        EXPECT_TRUE(TextureManager::IsInMemory(address));
    }
    EXPECT_FALSE(TextureManager::IsInMemory(address));
}

}  // namespace
