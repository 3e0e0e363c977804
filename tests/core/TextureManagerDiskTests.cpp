/*
 * Checks where TextureManager keeps pictures on disk and in memory, and that file names stay
 * inside the data folder. A handle turns its URL into a local name, LocalPath turns that into a
 * full path, and TryGetTexture reads the file and remembers the texture. The tests write real PNG
 * files under the fixture's data folder, call the static methods with raw handle pointers, and
 * look at the files and textures left behind. Memory belongs to a handle, not to a URL, so the
 * handle must live as long as its texture is wanted.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextureManager.h"
#include "data/AvatarImageData.h"
#include "data/MissionImageData.h"
#include "data/QuestionImageData.h"
#include "data/TopicImageData.h"
#include "engine/GameObject.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCdn = "https://cdn.example.test/";

// A handle with a file name set as is, for names no URL rule would make.
class RawNameImage : public BaseImageData {
public:
    // Create supplies the key, so a handle is made through Create and not directly.
    RawNameImage(Key key, std::string localFileName) : BaseImageData(key) {
        SetLocalFileName(std::move(localFileName));
    }
};

std::shared_ptr<TopicImageData> Topic(const std::string& path) {
    return BaseImageData::Create<TopicImageData>(kCdn + path);
}
std::shared_ptr<AvatarImageData> Avatar(const std::string& path) {
    return BaseImageData::Create<AvatarImageData>(kCdn + path);
}

std::vector<std::uint8_t> Png(int width, int height, engine::Color color) {
    return engine::Texture(width, height, color).EncodeToPNG();
}

// Collects what a texture callback delivers and counts the calls. The lambda holds this, so an
// Answer must stay in place and alive until its request has been answered.
struct Answer {
    int calls = 0;
    engine::TexturePtr texture;
    TextureManager::TextureCallback Callback() {
        return [this](BaseImageData*, engine::TexturePtr t) {
            ++calls;
            texture = std::move(t);
        };
    }
};

class TextureManagerDiskTest : public testsupport::WorldTest {
protected:
    fs::path Data() const { return world.dataPath(); }
};

TEST_F(TextureManagerDiskTest, EachKindKeepsItsPicturesInItsFolder) {
    struct Case {
        std::shared_ptr<BaseImageData> handle;
        const char* expected;
    };
    // Default avatars keep their full name and get .png added, hence .png.png. Uploaded ones keep
    // only the part before the underscore, without the query: 7f3a_1699999999.jpg?X-Sig=abc
    // becomes 7f3a.png. Question pictures lie directly in the data folder.
    const std::vector<Case> cases = {
        {Topic("topics/Topic+-+General/5.jpg"), "topics/Topic+-+General/5.png"},
        {Avatar("media/default_profile_pictures/Avatar_11.png"),
         "avatars/default_profile_pictures/Avatar_11.png.png"},
        {Avatar("uploads/7f3a_1699999999.jpg?X-Sig=abc"), "avatars/7f3a.png"},
        {BaseImageData::Create<MissionImageData>(std::string(kCdn) + "missions/Daily/7.jpg"),
         "missions/Daily/7.png"},
        {BaseImageData::Create<QuestionImageData>(std::string(kCdn) + "questions/q42.jpg"), "q42.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureManager::LocalPath(c.handle.get()), Data() / c.expected) << c.expected;
}

TEST_F(TextureManagerDiskTest, FileOnDiskIsAnsweredWithinTheCallThenFromMemory) {
    testsupport::WriteFileBytes(Data() / "topics/Topic+-+General/5.png",
                                Png(3, 2, engine::Color(0, 1, 0, 1)));
    auto topic = Topic("topics/Topic+-+General/5.jpg");

    Answer first;
    TextureManager::TryGetTexture(topic.get(), first.Callback());
    // No frame runs in this test, so the callback must have come before TryGetTexture returned.
    ASSERT_EQ(first.calls, 1);
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.texture->width(), 3);
    // The texture is named after the handle's local name, without the topics folder in front.
    EXPECT_EQ(first.texture->name(), "Topic+-+General/5.png");
    EXPECT_EQ(first.texture->GetPixel(1, 1), engine::Color(0, 1, 0, 1));

    Answer second;
    TextureManager::TryGetTexture(topic.get(), second.Callback());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.texture, first.texture);

    TextureManager::RemoveTextureFromMemory(topic.get());
    // Removal destroys the texture even though this test still holds a pointer to it. Whoever
    // keeps one must check isDestroyed or ask again.
    EXPECT_TRUE(first.texture->isDestroyed());
    Answer third;
    TextureManager::TryGetTexture(topic.get(), third.Callback());
    ASSERT_TRUE(third.texture);
    EXPECT_NE(third.texture, first.texture);
    EXPECT_EQ(third.texture->width(), 3);
}

TEST_F(TextureManagerDiskTest, TwoHandlesOfOneFileGetTwoTextures) {
    testsupport::WriteFileBytes(Data() / "avatars/default_profile_pictures/Avatar_11.png.png",
                                Png(2, 2, engine::Color::white()));
    auto one = Avatar("media/default_profile_pictures/Avatar_11.png");
    auto two = Avatar("media/default_profile_pictures/Avatar_11.png");
    Answer a, b;
    TextureManager::TryGetTexture(one.get(), a.Callback());
    TextureManager::TryGetTexture(two.get(), b.Callback());
    ASSERT_TRUE(a.texture && b.texture);
    // The file is loaded once for each handle, so removing the texture of one cannot leave the
    // other with a destroyed texture.
    EXPECT_NE(a.texture, b.texture);
}

TEST_F(TextureManagerDiskTest, AFileIsWrittenOnlyWhenNoneExists) {
    auto mission = BaseImageData::Create<MissionImageData>(std::string(kCdn) + "missions/Daily/7.jpg");
    auto red = std::make_shared<engine::Texture>(2, 2, engine::Color(1, 0, 0, 1));
    auto blue = std::make_shared<engine::Texture>(4, 4, engine::Color(0, 0, 1, 1));

    EXPECT_TRUE(TextureManager::SaveTextureToLocalStorage(mission.get(), red));
    // An existing file counts as success: the call returns true, yet the file stays the 2 x 2 red
    // one.
    EXPECT_TRUE(TextureManager::SaveTextureToLocalStorage(mission.get(), blue));
    const engine::Texture kept = testsupport::DecodeImageFile(Data() / "missions/Daily/7.png");
    EXPECT_EQ(kept.width(), 2);
    EXPECT_EQ(kept.GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    // Data goes to a .part file first, and none may remain after a finished save.
    EXPECT_FALSE(fs::exists(Data() / "missions/Daily/7.png.part"));
}

TEST_F(TextureManagerDiskTest, AFailedWriteIsReportedAndLeavesNoFile) {
    auto avatar = Avatar("uploads/blocked_1.jpg");
    // Something in the way of the temporary file stands for a full disk.
    fs::create_directories(Data() / "avatars/blocked.png.part");
    testsupport::LogRecorder log;
    EXPECT_FALSE(TextureManager::SaveTextureToLocalStorage(
        avatar.get(), std::make_shared<engine::Texture>(2, 2, engine::Color::white())));
    // A broken file under the final name would be lasting, because a save does not write over an
    // existing file.
    EXPECT_FALSE(fs::exists(Data() / "avatars/blocked.png"));
    EXPECT_TRUE(log.Contains("Cannot keep picture"));
}

TEST_F(TextureManagerDiskTest, ReplaceDropsOldTextureAndFileAndKeepsTheNew) {
    testsupport::WriteFileBytes(Data() / "avatars/old.png", Png(2, 2, engine::Color::white()));
    auto avatar = Avatar("uploads/old_1.jpg");
    Answer loaded;
    TextureManager::TryGetTexture(avatar.get(), loaded.Callback());
    ASSERT_TRUE(loaded.texture);

    // From here the handle names new.png, but the replacement must still delete old.png. The
    // handle therefore has to remember its former file across the change of URL.
    avatar->UpdateUrl(std::string(kCdn) + "uploads/new_2.jpg");
    auto fresh = std::make_shared<engine::Texture>(5, 5, engine::Color(0, 0, 1, 1));
    TextureManager::ReplaceTexture(avatar.get(), fresh);

    EXPECT_TRUE(loaded.texture->isDestroyed());
    EXPECT_FALSE(fs::exists(Data() / "avatars/old.png"));
    EXPECT_EQ(testsupport::DecodeImageFile(Data() / "avatars/new.png").width(), 5);
    EXPECT_EQ(TextureManager::TextureInMemory(avatar.get()), fresh);
    EXPECT_FALSE(fresh->isDestroyed());
}

TEST_F(TextureManagerDiskTest, ReplacingWithTheHeldTextureKeepsIt) {
    auto avatar = Avatar("uploads/same_1.jpg");
    auto texture = std::make_shared<engine::Texture>(2, 2, engine::Color::white());
    TextureManager::ReplaceTexture(avatar.get(), texture);
    // The old and the new texture are the same object here, so dropping the old one without
    // comparing them would destroy the one just handed in.
    TextureManager::ReplaceTexture(avatar.get(), texture);
    EXPECT_FALSE(texture->isDestroyed());
    EXPECT_EQ(TextureManager::TextureInMemory(avatar.get()), texture);
}

TEST_F(TextureManagerDiskTest, NoFileNameReachesOutsideTheDataFolder) {
    const fs::path outside = Data().parent_path();
    // Joining paths is not enough for these: with std::filesystem, a folder joined with
    // "/etc/escape.png" gives just "/etc/escape.png". The list also has parent steps, backslashes,
    // parts made of dots alone and a line break.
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
        // Emptied for each name, because a save skips a file that exists, and a file left by one
        // name could stand where the next needs a folder.
        for (const auto& entry : fs::directory_iterator(Data()))
            fs::remove_all(entry.path());
        auto image = BaseImageData::Create<RawNameImage>(name);
        const fs::path path = TextureManager::LocalPath(image.get());
        ASSERT_FALSE(path.empty());
        // weakly_canonical resolves the parent steps even when the file does not exist yet, so
        // real locations are compared.
        const fs::path resolved = fs::weakly_canonical(path);
        const fs::path folder = fs::weakly_canonical(Data());
        // rfind from position 0 tests for a prefix. The added slash keeps a neighbour folder whose
        // name merely begins the same from counting as inside.
        EXPECT_EQ(resolved.string().rfind(folder.string() + "/", 0), 0u) << resolved;
        ASSERT_TRUE(TextureManager::SaveTextureToLocalStorage(
            image.get(), std::make_shared<engine::Texture>(1, 1, engine::Color::white())));
        // Being inside is not enough: names like ".." must also come out as something that can be
        // written as a plain file.
        EXPECT_TRUE(fs::is_regular_file(resolved));
    }
    EXPECT_FALSE(fs::exists(outside / "escape.png"));
}

TEST_F(TextureManagerDiskTest, UrlsThatClimbStayInTheirKindsFolder) {
    for (const char* url : {"https://cdn.example.test/a/../5.jpg", "https://cdn.example.test/../..",
                            "/etc/passwd", "../../../../tmp/x.jpg"}) {
        SCOPED_TRACE(url);
        auto topic = BaseImageData::Create<TopicImageData>(url);
        // Compared with the topics folder and not the whole data folder, so climbing a single
        // level already fails.
        const fs::path resolved = fs::weakly_canonical(TextureManager::LocalPath(topic.get()));
        EXPECT_EQ(
            resolved.string().rfind(fs::weakly_canonical(Data() / "topics").string() + "/", 0), 0u)
            << resolved;
    }
}

TEST_F(TextureManagerDiskTest, SafeFileNameKeepsOrdinaryNames) {
    EXPECT_EQ(TextureManager::SafeFileName("Topic+-+General"), "Topic+-+General");
    EXPECT_EQ(TextureManager::SafeFileName("Avatar_11.png.png"), "Avatar_11.png.png");
    // Both dots turn into underscores, and empty text becomes a single one, so neither can act as
    // a step in a path.
    EXPECT_EQ(TextureManager::SafeFileName(".."), "__");
    EXPECT_EQ(TextureManager::SafeFileName(""), "_");
    EXPECT_EQ(TextureManager::SafeRelativePath("Topic+-+General/5.png"),
              fs::path("Topic+-+General") / "5.png");
}

TEST_F(TextureManagerDiskTest, OldFileRemovalStaysInsideTheFolder) {
    // The neighbour file's name begins with the data folder's own name, so a prefix test without
    // the closing slash would take it for a file inside.
    testsupport::WriteFileBytes(Data().parent_path() / (Data().filename().string() + "-victim.png"),
                                Png(1, 1, engine::Color::white()));
    auto image = BaseImageData::Create<RawNameImage>("../" + Data().filename().string() + "-victim.png");
    // The change of URL makes the "../" name the handle's old file, which is the one the removal
    // goes for.
    image->UpdateUrl("https://cdn.example.test/x.jpg");
    TextureManager::TryRemoveTextureFromLocalStorage(image.get());
    EXPECT_TRUE(fs::exists(Data().parent_path() / (Data().filename().string() + "-victim.png")));
    // The file lies beside the data folder, so the test removes it itself.
    fs::remove(Data().parent_path() / (Data().filename().string() + "-victim.png"));
}

TEST_F(TextureManagerDiskTest, StartEmptiesTheDefaultAvatarsFolderOnly) {
    testsupport::WriteFileBytes(Data() / "avatars/default_profile_pictures/Avatar_1.png.png",
                                Png(1, 1, engine::Color::white()));
    testsupport::WriteFileBytes(Data() / "avatars/abc.png", Png(1, 1, engine::Color::white()));
    testsupport::LogRecorder log;
    engine::GameObject::Create("Textures")->AddComponent<TextureManager>();
    // The clean-up happens by the end of the first frame, not through a call from the test. The
    // uploaded avatar one level up must survive it.
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains("Default avatars cache deleted!"));
    EXPECT_FALSE(fs::exists(Data() / "avatars/default_profile_pictures"));
    EXPECT_TRUE(fs::exists(Data() / "avatars/abc.png"));
}

TEST_F(TextureManagerDiskTest, WipeLeavesMissionsAndQuestionPictures) {
    for (const char* file : {"topics/T/1.png", "avatars/a.png",
                             "avatars/default_profile_pictures/d.png", "missions/M/2.png", "q.png"})
        testsupport::WriteFileBytes(Data() / file, Png(1, 1, engine::Color::white()));
    testsupport::LogRecorder log;
    // Default pictures go along with the rest, as their folder is inside avatars. Question
    // pictures have no folder of their own, and q.png in the data folder itself must stay.
    TextureManager::WipeAllSavedTextures();
    EXPECT_FALSE(fs::exists(Data() / "topics"));
    EXPECT_FALSE(fs::exists(Data() / "avatars"));
    EXPECT_TRUE(fs::exists(Data() / "missions/M/2.png"));
    EXPECT_TRUE(fs::exists(Data() / "q.png"));
    EXPECT_TRUE(log.Contains("Topics images removed from path: " + (Data() / "topics").string()));
    EXPECT_TRUE(log.Contains("Avatars images removed from path: " + (Data() / "avatars").string()));
}

TEST_F(TextureManagerDiskTest, AHandleThatGoesAwayNoLongerAnswersFromMemory) {
    testsupport::WriteFileBytes(Data() / "q.png", Png(1, 1, engine::Color::white()));
    auto question = BaseImageData::Create<QuestionImageData>(std::string(kCdn) + "q.jpg");
    // Kept to ask about the entry after the handle is gone. From then on it may serve only as a
    // key and must not be followed.
    const BaseImageData* address = question.get();
    // A null callback is accepted, and the texture is still loaded into memory.
    TextureManager::TryGetTexture(question.get(), nullptr);
    EXPECT_TRUE(TextureManager::IsInMemory(address));
    question.reset();
    // An entry that outlived its handle could answer for a new handle created at the same address,
    // with the wrong picture.
    EXPECT_FALSE(TextureManager::IsInMemory(address));
}

}  // namespace
