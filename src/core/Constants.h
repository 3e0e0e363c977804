#pragma once

#include <array>
#include <string>
#include <string_view>

// Standard error texts, the web links and the character lists. The links are
// settings: the app may replace the defaults at start (Configure); a new world
// starts with the defaults again.
class Constants {
public:
    static constexpr std::string_view STANDARD_INTERNAL_ERROR_TITLE = "Whoops!";
    static constexpr std::string_view STANDARD_INTERNAL_ERROR_MESSAGE =
        "Something unexpected happened.\n\nGo back or report the bug to support if this keeps "
        "happening...";
    static constexpr std::string_view STANDARD_CONNECTION_ERROR_TITLE = "Connection issue";
    static constexpr std::string_view STANDARD_CONNECTION_ERROR_MESSAGE =
        "Please check your connection and try again...";

    struct Links {
        std::string supportEmail = "support@example.com";
        // The product's web site, ending in "/" so that page paths append.
        std::string webSite = "https://www.example.com/";
        // The public feedback board.
        std::string suggestionUrl = "https://feedback.example.com/";
        // Where a friend downloads the app; the invitation text ends with it.
        std::string downloadLink = "https://www.example.com/download";
    };
    static void Configure(Links links);
    static const Links& Settings();

    static const std::string& SUPPORT_EMAIL();
    static const std::string& WEB_SITE();
    static std::string TERMS_URL();
    static std::string PRIVACY_URL();
    static const std::string& SUGGESTION_URL();

    static constexpr std::array<std::string_view, 20> CHARACTERS_SKINS_ARRAY{"classic-professor",
                                                                             "girl-professor",
                                                                             "boy-zombie",
                                                                             "girl-zombie",
                                                                             "silver-princess",
                                                                             "gold-princess",
                                                                             "slow-joe",
                                                                             "average-joe",
                                                                             "brainy-joe",
                                                                             "girl-scientist",
                                                                             "boy-scientist",
                                                                             "female-bear",
                                                                             "brown-bear",
                                                                             "grandpa",
                                                                             "grandma",
                                                                             "ninja",
                                                                             "witch",
                                                                             "wizard",
                                                                             "franken-girl",
                                                                             "franken-man"};
    // Characters that do not play their final victory animation after their special attack.
    static constexpr std::array<std::string_view, 3> CHARACTERS_VICTORY_EXCEPTIONS{
        "boy-zombie", "girl-zombie", "gold-princess"};
};
