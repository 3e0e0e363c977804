// Controls of the home screen that lead off the dashboard itself: the player
// card's change-avatar button, and profile buttons of user items while the
// app has no statistics screen to open.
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
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "game/FirstGamePopup.h"
#include "game/GameManager.h"
#include "social/UserStatsScreen.h"
#include "support/ImageFiles.h"
#include "support/LogRecorder.h"
#include "support/UiTap.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/UserUIItem.h"

namespace {

constexpr const char* kCard = "UICanvas/Screens/HomeScreen/PlayerCard/";

class HomeControlsTest : public AppSceneFixture {
protected:
    void SetUp() override {
        AppSceneFixture::SetUp();
        StartApp();
        SignUpThroughScreens("hal@mail.test");
        ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            popup->Hide(true);
        world.RunFor(0.5);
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
    auto& permissions =
        dynamic_cast<device::DesktopPermissions&>(device::Services::Get<device::RuntimePermissions>());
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

    ASSERT_TRUE(world.RunUntil([&] { return card->avatarImage->texture() != nullptr; }, 30));
    EXPECT_EQ(gallery.pickCalls(), 1);
    EXPECT_EQ(RequestsTo("POST", "/uploads"), 1u);
    EXPECT_FALSE(card->changeAvatarButton->activeSelf());
}

TEST_F(HomeControlsTest, AProfileTapWithoutAStatisticsScreenKeepsTheOpponent) {
    // The app has no statistics screen yet; once it has, the tap opens it.
    if (world.world().FindObjectOfType<UserStatsScreen>(true) != nullptr)
        GTEST_SKIP() << "the app has its statistics screen";
    const std::shared_ptr<BaseUserData> chosen = UserManager::GetUser("someone-chosen", false);
    GameManager::set_Opponent(chosen);
    engine::GameObject* go = toolkit::RectTransform::Create("Item", card->gameObject())->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->SetData(UserManager::GetUser("someone-else", false));
    testsupport::LogRecorder log;

    UserUIItem::OnProfileSelect.Invoke(item);
    world.RunFor(0.5);
    EXPECT_EQ(GameManager::Opponent(), chosen);
    EXPECT_TRUE(CurrentIs<HomeScreen>());
    EXPECT_TRUE(log.Contains("No user statistics screen to open a profile in"));
}

}  // namespace
