/*
 * Adds the app's UI root and account screens to the accounts world. SetUp only loads the scene
 * data; a test calls BuildScreens itself, and until then preloader and tutorial are null.
 */
#include "accounts/AccountScreensFixture.h"

#include <algorithm>

#include "AccountScreensScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "device/Services.h"
#include "engine/World.h"

void AccountScreensFixture::SetUp() {
    AccountsFixture::SetUp();
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
}

void AccountScreensFixture::BuildScreens() {
    BuildUiRoot(world.world(), [](engine::GameObject* screens) {
        BuildAccountScreens(screens, CLIENT_ASSETS_DIR);
    });
    preloader = world.world().FindObjectOfType<PreloaderScreen>();
    tutorial = world.world().FindObjectOfType<TutorialScreen>();
}

device::PreferenceStore& AccountScreensFixture::preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

// Counts exact name matches among the design events recorded so far, so an event sent twice counts
// as 2.
int AccountScreensFixture::DesignEventCount(const std::string& name) const {
    const auto events = DesignEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}
