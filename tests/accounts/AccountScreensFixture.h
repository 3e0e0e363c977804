#pragma once

#include <string>
#include <typeinfo>

#include "accounts/AccountsFixture.h"
#include "accounts/PreloaderScreen.h"
#include "accounts/TutorialScreen.h"
#include "device/PreferenceStore.h"
#include "ui/GlobalUIManager.h"

// The account manager's world (loopback server, simulators) with the app's
// own UI root and account screens: the preloader starts as the scene wakes.
class AccountScreensFixture : public AccountsFixture {
protected:
    void SetUp() override;
    // Builds the screens; the preloader starts on the next frame.
    void BuildScreens();

    static device::PreferenceStore& preferences();
    int DesignEventCount(const std::string& name) const;

    PreloaderScreen* preloader = nullptr;
    TutorialScreen* tutorial = nullptr;
};
