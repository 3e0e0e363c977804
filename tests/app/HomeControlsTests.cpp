// The player card's change-avatar button on the app's home screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppSceneFixture.h"
#include "accounts/UserManager.h"
#include "core/SettingsManager.h"
#include "data/UserFullData.h"
#include "device/DesktopPermissions.h"
#include "device/Services.h"
#include "device/SimulatedPhotoGallery.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "game/FirstGamePopup.h"
#include "support/ImageFiles.h"
#include "support/UiTap.h"
#include "toolkit/RawImage.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/HomeScreen.h"

namespace {

// Drives an avatar change on home from the tap on the player card to the new picture. The fixture
// signs a new player up and hides the popups, and the test then scripts the simulated permission
// and gallery services. That scripting has to come before the tap, because the flow takes its
// answers from them. The outcome is read from the card, the gallery's call count and the requests
// made.
constexpr const char* kCard = "UICanvas/Screens/HomeScreen/PlayerCard/";

class HomeControlsTest : public AppSceneFixture {
protected:
    void SetUp() override {
        AppSceneFixture::SetUp();
        StartApp();
        SignUpThroughScreens("hal@mail.test");
        ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
        // A popup left open could lie over the card and keep the button out of reach of the tap.
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            popup->Hide(true);
        world.RunFor(0.5);
        // Borrowed from the home screen, so it must not be used after a restart of the app.
        card = world.world().FindObjectOfType<HomeScreen>()->playerCard.get();
    }

    std::string Picture() {
        engine::Texture picture(40, 40, engine::Color(0, 0.6f, 1, 1));
        const std::string path = world.dataPath() + "/gallery/me.png";
        testsupport::WriteFileBytes(path, picture.EncodeToPNG());
        return path;
    }

    DetailedUserUIItem* card = nullptr;
};

TEST_F(HomeControlsTest, TheChangeAvatarButtonAsksForTheGalleryThenUploadsThePicture) {
    // A cast to a reference throws std::bad_cast if another implementation is registered, so the
    // test cannot go on with scripts that reach nothing.
    auto& permissions =
        dynamic_cast<device::DesktopPermissions&>(device::Services::Get<device::RuntimePermissions>());
    // Starting from Denied is what brings up the app's own popup; the Granted answer is for the
    // request that follows it.
    permissions.ScriptState(SettingsManager::READ_EXTERNAL_STORAGE_PERMISSION,
                            device::PermissionState::Denied);
    permissions.ScriptRequestAnswer(SettingsManager::READ_EXTERNAL_STORAGE_PERMISSION,
                                    device::PermissionState::Granted);
    auto& gallery =
        dynamic_cast<device::SimulatedPhotoGallery&>(device::Services::Get<device::PhotoGallery>());
    gallery.ScriptPick({Picture()});
    ASSERT_TRUE(card->changeAvatarButton->activeInHierarchy());

    ASSERT_TRUE(TapWhenReachable(std::string(kCard) + "ChangeAvatar"));
    toolkit::UIPopup* ask = WaitForPopup("TwoOptionsRedButtonPopup");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->labelsTexts().at(0), "Require permission");
    ASSERT_TRUE(testsupport::TapObject(ask->GetButton(1)->gameObject()));

    // The card shows the default picture until the player's own has come.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return card->avatarImage->texture() != nullptr &&
                   card->avatarImage->texture() != card->defaultAvatar;
        },
        30));
    EXPECT_EQ(gallery.pickCalls(), 1);
    EXPECT_EQ(RequestsTo("POST", "/uploads"), 1u);
    // activeSelf reads the button's own switch, so a merely hidden parent would not pass here.
    EXPECT_FALSE(card->changeAvatarButton->activeSelf());
}

}  // namespace
