#include "accounts/HelpScreen.h"

#include "core/Constants.h"
#include "device/Services.h"
#include "device/UrlOpener.h"

void HelpScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void HelpScreen::OpenTermsOfUse() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL());
}
