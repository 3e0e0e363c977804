/*
 * Runs the desktop photo picker against a temporary folder and taps through it as a player would.
 * Each test fills the folder, builds a gallery over it and calls Pick, which starts the request,
 * lets the test act on the popup and waits for the callback. The callback leaves its result in the
 * fixture's fields, where the test reads it after Pick returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesktopPhotoGallery.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "support/ImageFiles.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

// The desktop gallery under the app's UI root, over a pictures folder of its own.
class DesktopPhotoGalleryTest : public testsupport::WorldTest {
protected:
    // The UI data is loaded before the root is built, and a failed load ends the setup there.
    void SetUp() override {
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        BuildUiRoot(world.world());
        world.RunFrames(2);
    }
    void AddPicture(const std::string& name) {
        engine::Texture picture(40, 30, engine::Color(0.2f, 0.6f, 0.9f, 1));
        testsupport::WriteFileBytes(pictures.path() + "/" + name, picture.EncodeToPNG());
    }
    // Picks, and runs until the answer has come.
    void Pick(DesktopPhotoGallery& gallery, const std::function<void()>& whilePicking) {
        // Reset for each pick, so a second one in the same test cannot pass on the first one's
        // answer or paths.
        answered = false;
        picked.clear();
        gallery.PickImages([this](const std::string& error,
                                  std::vector<device::PhotoGallery::Item> items) {
            // Picking nothing is no error: a cancel and an empty folder must also answer with an
            // empty error text.
            EXPECT_EQ(error, "");
            answered = true;
            for (const auto& item : items)
                picked.push_back(item.path);
        });
        // Gives the picker time to come up before whilePicking looks for it.
        world.RunFor(1);
        whilePicking();
        ASSERT_TRUE(world.RunUntil([&] { return answered; }, 5));
    }
    // Gives the first visible popup of that template, or null when none is showing.
    static toolkit::UIPopup* Shown(const char* templateName) {
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            if (popup->templateName() == templateName)
                return popup;
        return nullptr;
    }

    testsupport::TempFolder pictures;
    bool answered = false;
    std::vector<std::string> picked;
};

TEST_F(DesktopPhotoGalleryTest, TheTappedThumbnailIsThePickAndCancelPicksNothing) {
    AddPicture("b.png");
    AddPicture("a.PNG");
    testsupport::WriteFileBytes(pictures.path() + "/notes.txt", {'h', 'i'});
    DesktopPhotoGallery gallery(pictures.path());
    // The files were written b first, yet a.PNG must lead; the upper-case extension counts as a
    // picture and notes.txt is left out.
    EXPECT_EQ(gallery.Pictures(),
              (std::vector<std::string>{pictures.path() + "/a.PNG", pictures.path() + "/b.png"}));

    Pick(gallery, [&] {
        toolkit::UIPopup* popup = Shown(DesktopPhotoGallery::PICKER_POPUP);
        ASSERT_NE(popup, nullptr);
        // The thumbnails are taken to follow the order of Pictures(), so with two of them the
        // container's last child is b.png.
        engine::GameObject* second = popup->container()->gameObject()->GetChild(
            popup->container()->gameObject()->childCount() - 1);
        ASSERT_TRUE(testsupport::TapObject(second));
    });
    EXPECT_EQ(picked, (std::vector<std::string>{pictures.path() + "/b.png"}));

    Pick(gallery, [&] {
        toolkit::UIPopup* popup = Shown(DesktopPhotoGallery::PICKER_POPUP);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(testsupport::TapObject(popup->GetButton(0)->gameObject()));
    });
    // The first pick left b.png in picked, so empty here means the cancel really answered with no
    // items.
    EXPECT_TRUE(picked.empty());
}

TEST_F(DesktopPhotoGalleryTest, AnEmptyFolderIsSaidAndPicksNothing) {
    DesktopPhotoGallery gallery(pictures.path());
    // There is nothing to tap: the answer has to come without the player's help.
    Pick(gallery, [] {});
    EXPECT_TRUE(picked.empty());
    toolkit::UIPopup* notice = Shown("OneOptionNoSubtitleShortPopup");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->labelsTexts().at(1).find(pictures.path()), std::string::npos);
}

}  // namespace
