/*
 * Forwards help entries to the places that serve them: the URL opener for legal pages, AppManager
 * for support mail, ShopScreen for the shop, and ShowArticle for popup articles whose wording
 * comes from the scene.
 */
#include "accounts/HelpScreen.h"

#include "accounts/MessagePopup.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "economy/ShopScreen.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "ui/GlobalUIManager.h"

void HelpScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void HelpScreen::OpenTermsOfUse() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL());
}

void HelpScreen::OpenPrivacyPolicy() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::PRIVACY_URL());
}

void HelpScreen::OpenSupport() {
    AppManager::SendSupportEmail();
}

void HelpScreen::OpenShopAndExtras() {
    // Set before the screen is asked for, so the full shop is already chosen when it opens.
    // Without a GlobalUIManager nothing opens, but the choice stays set.
    ShopScreen::PredefinedShopType = ShopScreen::ShopType::Full;
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<ShopScreen>(false);
}

void HelpScreen::OpenRuleBook() {
    ShowArticle(ruleBook.title, ruleBook.text);
}

void HelpScreen::OpenHowToPlay() {
    ShowArticle(howToPlay.title, howToPlay.text);
}

void HelpScreen::OpenAbout() {
    // With version 1.2, a text "Version {0}" is shown as "Version 1.2"; about.text itself keeps
    // its placeholder.
    ShowArticle(about.title, engine::CompositeFormat(about.text, {engine::Application::version()}));
}

void HelpScreen::ShowArticle(const std::string& title, const std::string& text) {
    MessagePopup::ShowNotice(title, text, ARTICLE_POPUP, "Close");
}
