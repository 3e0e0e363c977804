#pragma once

#include "ui/UIScreen.h"

// The help entries; of them only the terms of use open anything.
class HelpScreen : public UIScreen {
public:
    void OpenTermsOfUse();
    void OpenRuleBook() {}
    void OpenHowToPlay() {}
    void OpenShopAndExtras() {}
    void OpenSupport() {}
    void OpenOtherGames() {}
    void OpenPrivacyPolicy() {}
    void OpenAbout() {}

protected:
    void ShowCompleted() override;
};
