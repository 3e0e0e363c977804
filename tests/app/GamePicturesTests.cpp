/*
 * Checks the app's pictures by looking at their pixels instead of comparing them with stored
 * images. EveryPicture gathers the textures with a name and a flag for icons, and one test walks
 * that list counting opaque, clear and differing pixels. A second test compares two character
 * portraits with each other. The first can also write what it saw to a folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GamePictures.h"
#include "support/RenderCheck.h"

namespace {

// The name appears in failure messages and in the file names of the sheet; the flag decides
// whether clear pixels are demanded.
struct Named {
    std::string name;
    engine::TexturePtr picture;
    bool icon;  // drawn on a clear ground
};

std::vector<Named> EveryPicture() {
    using pictures::Icon;
    // A new picture is covered only once it is added here. The slug "nobody" stands among the
    // portraits because an unknown character must still get a drawn picture.
    std::vector<Named> all = {
        {"coin", pictures::Coin()->texture(), true},
        {"fifty_fifty", pictures::FiftyFifty()->texture(), true},
        {"time_extension", pictures::TimeExtension()->texture(), true},
        {"trophy", pictures::Trophy()->texture(), true},
        {"calendar", pictures::Calendar()->texture(), true},
        {"missions", pictures::Missions()->texture(), true},
        {"medal_1", pictures::Medal(1)->texture(), true},
        {"medal_4", pictures::Medal(4)->texture(), true},
        {"avatar", pictures::DefaultAvatar(), false},
        {"portrait", pictures::CharacterPortrait("classic-professor"), false},
        {"portrait_unknown", pictures::CharacterPortrait("nobody"), false},
        {"backdrop", pictures::CharacterBackdrop({0.35f, 0.25f, 0.25f, 1}), false},
        {"topic", pictures::TopicPlaceholder("Space"), false},
        {"random_player", pictures::RandomPlayer(), false},
        {"check_mark", pictures::CheckMark()->texture(), true},
        {"locked_portrait", pictures::LockedCharacterPortrait("ninja"), false},
        {"empty_place", pictures::EmptyCharacterPlace(), false},
        {"coin_pile", pictures::CoinPile()->texture(), true},
        {"gift", pictures::Gift()->texture(), true},
        {"chest", pictures::Chest()->texture(), true},
        {"pack_coins", pictures::Pack(pictures::Goods::Coins)->texture(), true},
        {"pack_fifty_fifty", pictures::Pack(pictures::Goods::FiftyFifty)->texture(), true},
        {"pack_time", pictures::Pack(pictures::Goods::TimeExtension)->texture(), true},
        {"pack_combo", pictures::Pack(pictures::Goods::Combo)->texture(), true},
    };
    // These share one name, so a failure message does not tell which icon it was; on the sheet the
    // running number keeps their files apart.
    for (Icon icon : {Icon::Home, Icon::Games, Icon::Topics, Icon::Characters, Icon::Shop,
                      Icon::Chat, Icon::Settings, Icon::Back, Icon::Close, Icon::Lock, Icon::Play,
                      Icon::Next})
        all.push_back({"white_icon", pictures::WhiteIcon(icon)->texture(), true});
    return all;
}

// Every picture has something drawn in it, and an icon leaves its ground
// clear, so no image shows a blank or a solid square. PICTURES_SHEET=<folder>
// keeps each one as a PNG for a person to look at.
TEST(GamePicturesTest, EveryPictureIsDrawnAndIconsLeaveTheirGroundClear) {
    // Null when the variable is not set, and then nothing is written. The folder must already
    // exist, as opening a file stream does not create one.
    const char* sheet = std::getenv("PICTURES_SHEET");
    int index = 0;
    for (const Named& named : EveryPicture()) {
        ASSERT_TRUE(named.picture) << named.name;
        int opaque = 0, clear = 0, colours = 0;
        // The corner pixel is the reference for the colour check: colours counts the pixels that
        // differ from it, not the distinct colours, so 0 means the whole picture is uniform.
        testsupport::Rgba first = testsupport::PixelAt(*named.picture, 0, 0);
        for (int y = 0; y < named.picture->height(); ++y)
            for (int x = 0; x < named.picture->width(); ++x) {
                const testsupport::Rgba p = testsupport::PixelAt(*named.picture, x, y);
                // Half-transparent pixels, such as soft edges, count as neither opaque nor clear.
                opaque += p.a == 255;
                clear += p.a == 0;
                colours += !(p == first);
            }
        // More than a sixteenth of the area must be fully opaque: a 64 by 64 picture has 4096
        // pixels, so 256 are too few and 257 pass.
        EXPECT_GT(opaque, named.picture->width() * named.picture->height() / 16) << named.name;
        EXPECT_GT(colours, 0) << named.name << " is one colour";
        if (named.icon) {
            EXPECT_GT(clear, 0) << named.name << " fills its whole square";
        }
        if (sheet != nullptr) {
            const auto png = named.picture->EncodeToPNG();
            // The number follows the list's order, so the first file is 0_coin.png. Binary mode
            // keeps the PNG bytes from being altered by newline translation.
            std::ofstream(std::string(sheet) + "/" + std::to_string(index++) + "_" + named.name +
                          ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
    }
}

TEST(GamePicturesTest, PortraitsFollowTheCharactersColours) {
    const auto professor = pictures::CharacterPortrait("classic-professor");
    const auto ninja = pictures::CharacterPortrait("ninja");
    EXPECT_EQ(professor, pictures::CharacterPortrait("classic-professor")) << "made once";
    // The same place on the body differs between two skins.
    EXPECT_FALSE(testsupport::PixelAt(*professor, 64, 120) == testsupport::PixelAt(*ninja, 64, 120));
}

}  // namespace
