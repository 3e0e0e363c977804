#pragma once

#include <string>

#include "ui/UIScreen.h"

// The help entries: articles read in a popup, the shop, the support mail and
// the terms and privacy pages.
class HelpScreen : public UIScreen {
public:
    // An article of the help, shown in a popup over the screen.
    struct Article {
        std::string title;
        std::string text;
    };
    static constexpr const char* ARTICLE_POPUP = "OneOptionNoSubtitlePopup";

    void OpenTermsOfUse();
    void OpenRuleBook();
    void OpenHowToPlay();
    void OpenShopAndExtras();
    void OpenSupport();
    // There are no other games to show; the scene leaves this entry out.
    void OpenOtherGames() {}
    void OpenPrivacyPolicy();
    void OpenAbout();

    // Scene values.
    Article ruleBook;
    Article howToPlay;
    // "{0}" in its text stands for the app's version.
    Article about;

protected:
    void ShowCompleted() override;

private:
    static void ShowArticle(const std::string& title, const std::string& text);
};
