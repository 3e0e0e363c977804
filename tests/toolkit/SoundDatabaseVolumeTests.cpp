/*
 * Checks that a database's volume is a gain on top of each sound's own volume, for sounds already
 * playing and for those started afterwards. The fixture loads the sound databases first, since
 * Play looks its sounds up by database and name.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "toolkit/SoundManager.h"

namespace {

class SoundDatabaseVolumeTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(std::string(CLIENT_ASSETS_DIR) +
                                                         "/ui/sounds.json"));
    }
};

TEST_F(SoundDatabaseVolumeTest, AGainScalesTheDatabasesSoundsPlayingAndLater) {
    auto music = toolkit::SoundManager::Play("Music", "Moon Drops");
    auto click = toolkit::SoundManager::Play("UI", "ButtonClick");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(click, nullptr);
    // Read before a gain is set, so the checks below need not know the music's own volume.
    const float musicVolume = music->volume();

    toolkit::SoundManager::SetDatabaseVolume("Music", 0.5f);
    EXPECT_FLOAT_EQ(music->volume(), musicVolume * 0.5f);
    EXPECT_FLOAT_EQ(click->volume(), 1.0f);  // another database
    auto later = toolkit::SoundManager::Play("Music", "Moon Drops");
    EXPECT_FLOAT_EQ(later->volume(), musicVolume * 0.5f);

    toolkit::SoundManager::SetDatabaseVolume("Music", 0.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // The volume comes back in full after 0, so the gain is applied to the sound's own volume and
    // not to the last result.
    toolkit::SoundManager::SetDatabaseVolume("Music", 1.0f);
    EXPECT_FLOAT_EQ(later->volume(), musicVolume);
}

}  // namespace
