#pragma once

#include <string>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/IAnalyticsListener.h"

namespace toolkit {
class UIButton;
class UIPopup;
}  // namespace toolkit

// The invitation popup: shares an invitation through the phone's share
// sheet, or links the player's account to Facebook while it is not linked.
// Its analytics events go to the opener, which sends them under its own name.
class FriendInvitePopup : public engine::Component, public IAnalyticsListener {
public:
    static constexpr const char* TEMPLATE_NAME = "FriendInvitePopup";
    static constexpr const char* DEFAULT_ANALYTICS_NAME = "friend_invite_popup";
    static constexpr const char* SHARE_SUBJECT = "Join Zembrio!";

    // The invitation, ending with the app's download link (a setting).
    static std::string ShareLink();

    // Bound to the two buttons.
    void ConnectToFacebook();
    void GeneralInvite();

    std::string GetAnalyticsName();
    engine::Event<std::string>& GetAnalyticsEvent() override { return OnAnalyticsEventCall; }

    engine::Event<std::string> OnAnalyticsEventCall;

    // Scene values.
    engine::Ref<toolkit::UIButton> _facebookInviteButton;
    engine::Ref<toolkit::UIButton> _generalInviteButton;
    engine::Ref<toolkit::UIPopup> _uiPopup;
    std::string _analyticsName;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowStarted();
    void HideStarted();
    void AuthenticationAttemptCompleted(UserManager::LoginType loginType, InternalResponse answer);
    void Unsubscribe();

    bool _subscribed = false;
};
