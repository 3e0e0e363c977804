#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "device/ConsentStatus.h"
#include "engine/Component.h"
#include "engine/Debug.h"

class UserFullData;

// Keeps the app-analytics back-end's data collection in step with the
// player's privacy consent, tells the game-analytics service who the player
// is, turns engine errors and warnings into game-analytics error events, and
// holds the design-event names and the attribution tokens. Design events go
// to the game-analytics service whatever the consent; only the back-end's
// collection and the crash reporter follow it.
class AnalyticsManager : public engine::Component {
public:
    // Whether the player allows data collection (false at start).
    static bool IsDataCollectionAllowed;

    // Design events: the whole event, or the part that a screen joins to its
    // analytics name with ":" (and, where it applies, ":" and a detail).
    static constexpr std::string_view EXIT_GAME = "quit_game";
    static constexpr std::string_view CONSENT_DECLINED = "consent_declined";
    static constexpr std::string_view TOPIC_STARTED = "topic_started";
    static constexpr std::string_view GAME_STARTED = "game_started";
    static constexpr std::string_view USER_PROFILE_SELECTED = "user_profile_selected";
    static constexpr std::string_view RATE_DIALOG_RESULT = "rate_dialog_result";
    static constexpr std::string_view REQUEST_TIMEOUT = "request_timeout";
    static constexpr std::string_view SCREEN_CHANGED = "screen";
    static constexpr std::string_view SENT_FEEDBACK = "sent_feedback";
    static constexpr std::string_view SENT_SUPPORT_EMAIL = "sent_support_email";
    static constexpr std::string_view PROFILE_IMAGE_PICK = "pick_profile_image";
    static constexpr std::string_view NAVIGATION_BAR = "navigation_bar";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view SHARE = "share";
    static constexpr std::string_view BOT_POPUP = "bot_popup";
    static constexpr std::string_view TERMS = "terms";
    static constexpr std::string_view CONTINUE = "continue";
    static constexpr std::string_view REGISTRATION = "registration";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view FACEBOOK_LOGIN = "auth_facebook_login";
    static constexpr std::string_view FACEBOOK_CONNECT = "facebook_connect";
    static constexpr std::string_view DELETE_USER = "auth_user_deleted";
    static constexpr std::string_view RESET_PASSWORD = "reset_password";
    static constexpr std::string_view GAME_WITH_FRIEND = "play_with_friend";
    static constexpr std::string_view GAME_WITH_RANDOM_OPPONENT = "play_with_random_opponent";
    static constexpr std::string_view GAME_WITH_ROBOT = "play_with_robot";
    static constexpr std::string_view ACCEPT_CHALLENGE = "accept_challenge";
    static constexpr std::string_view DECLINE_CHALLENGE = "decline_challenge";
    static constexpr std::string_view PLAY_CHALLENGE = "play";
    static constexpr std::string_view NUDGE = "nudge";
    static constexpr std::string_view REPLAY_RECENT_FIGHT = "replay_recent_fight";
    static constexpr std::string_view POWER_UP_USED = "power_up_used";
    static constexpr std::string_view TIME_IS_UP_POPUP = "time_is_up_popup";
    static constexpr std::string_view YOU_ARE_RUNNING_LOW = "running_low_popup";
    static constexpr std::string_view CANCEL_CHALLENGE = "cancel_challenge";
    static constexpr std::string_view FORFEIT_CHALLENGE = "forfet_challenge";
    static constexpr std::string_view CHALLENGE_QUESTION = "question";
    static constexpr std::string_view SEND_QUESTION_REPORT = "question_report";
    static constexpr std::string_view TOURNAMENT_STARTED = "tournament_started";
    static constexpr std::string_view PAY_AND_PLAY = "pay_and_play";
    static constexpr std::string_view WATCH_AND_PLAY = "watch_and_play";
    static constexpr std::string_view TOURNAMENT_GAME_COMPLETED = "tournament_game_completed";
    static constexpr std::string_view INVITE_FRIEND = "invite_friend";
    static constexpr std::string_view SEARCH_FRIEND = "search_friend";
    static constexpr std::string_view SHOP_NAVIGATION_BAR = "shop_nav_bar";
    static constexpr std::string_view EXCHANGE_COINS = "exchange";
    static constexpr std::string_view SEE_OPTIONS = "see_options";
    static constexpr std::string_view WATCH_AD = "watch_ad";
    static constexpr std::string_view PURCHASE_ATTEMPT = "purchase_attempt";
    static constexpr std::string_view PURCHASE_FAIL = "purchase_fail";
    static constexpr std::string_view PURCHASE_SUCCESS = "purchase_success";
    static constexpr std::string_view EMAIL_NOTIFICATION_SWITCH = "email_notifications";
    static constexpr std::string_view PUSH_NOTIFICATION_SWITCH = "push_notifications";
    static constexpr std::string_view PERSONALIZED_ADS = "personalized_ads";
    static constexpr std::string_view SELECT_CHARACTER = "select_character";
    static constexpr std::string_view UNLOCK_CHARACTER = "unlock_character";
    static constexpr std::string_view KEEP_CHARACTER = "keep_character";
    static constexpr std::string_view VIEW_CHARACTER = "view_character";
    static constexpr std::string_view CHAT_MESSAGE_SENT = "message_sent";
    static constexpr std::string_view CHAT_CONVERSATION_ADDED = "conversation_added";
    static constexpr std::string_view LEADERBOARD = "leaderboard";
    static constexpr std::string_view STATS_SHARE = "stats_share";
    static constexpr std::string_view TOPIC_LEADERBOARD = "topic_leaderboard";
    static constexpr std::string_view TOPIC_STATS_PLAY = "topic_stats_play";
    static constexpr std::string_view TOPIC_STATS_DETAILS = "topic_stats_details";
    static constexpr std::string_view TOPIC_STATS_SHARE = "topic_stats_share";

    // Event tokens of the attribution service, each sent without parameters.
    struct AttributionTokens {
        static constexpr std::string_view SIGNUP = "xu7mde";
        static constexpr std::string_view WATCH_AD = "w3kz8p";
        static constexpr std::string_view FIGHT_COMPLETE = "t8vxo4";
        static constexpr std::string_view AD_REMOVAL = "r5ynh7";
    };

    // The crash reporter, reached only while data collection is allowed;
    // otherwise every call does nothing.
    class CrashReports {
    public:
        static void SetCustomKey(const std::string& key, const std::string& value);
        static void LogException(const std::exception& exception);
        // An error that is not a C++ exception (a failed request), by its description.
        static void LogException(std::string_view description);
        static void Log(std::string_view text);
    };

    void SetAnalyticsCollection(device::ConsentStatus status);

    // Event handlers.
    void GeneralConsentChange(bool granted);
    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);
    void LogCallback(const std::string& text, const std::string& stackTrace, engine::LogType type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
