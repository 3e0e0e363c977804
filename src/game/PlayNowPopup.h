#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "data/BaseUserData.h"
#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/UIPopup.h"
#include "ui/BasePopup.h"
#include "ui/IAnalyticsListener.h"

class FriendsToggleScrollAdapter;
class SearchController;
class TopicsToggleScrollAdapter;
class UIAnimationController;
class UIScreen;
namespace engine {
class GameObject;
}
namespace toolkit {
class UIButton;
}

// A game in one popup: a topic from a single-choice list and an opponent from
// a single-choice list headed by the random opponent, then Play. It also
// searches a user by username and challenges the one found, invites friends,
// links the account to Facebook and leads to the topics screen. A successful
// start closes it and shows the question screen.
class PlayNowPopup : public BasePopup, public IAnalyticsListener {
public:
    using UserPtr = std::shared_ptr<BaseUserData>;
    using TopicPtr = std::shared_ptr<TopicData>;
    using CategoryPtr = std::shared_ptr<CategoryData>;

    static constexpr const char* TEMPLATE_NAME = "PlayNowPopup";
    static constexpr const char* DEFAULT_ANALYTICS_NAME = "opponent_selection_popup";
    static constexpr const char* GENERAL_CATEGORY_TITLE = "General";
    static constexpr const char* SEARCH_POPUP = "SearchUserPopup";
    static constexpr const char* USER_FOUND_POPUP = "UserFoundNotificationPopup";
    static constexpr const char* NO_USER_FOUND_POPUP = "NoUserFoundNotificationPopup";
    static constexpr const char* INVITE_POPUP = "FriendInvitePopup";

    // The preselection and the two switches for the coming show.
    void SetData(UserPtr predefinedUserData, CategoryPtr predefinedCategoryData,
                 TopicPtr predefinedTopicData, bool requestTopicsInCategory,
                 bool showAllTopicsButton);
    void Show(bool force);
    void Hide(bool force);

    // Bound to the buttons.
    void StartGame();
    void BrowseTopics();
    void SearchButtonHandler();
    void ShowInviteFriendPopup();
    void ShowInviteFriendPopup(UserPtr user);
    void ConnectToFacebook();

    std::string GetAnalyticsName() override;
    engine::Event<std::string>& GetAnalyticsEvent() override { return AnalyticsEvent; }

    // The popup's analytics events, for the screen that opened it.
    engine::Event<std::string> AnalyticsEvent;
    // Never raised by this popup.
    engine::Event<> OnCloseClick;

    const UserPtr& selectedOpponent() const { return _selectedOpponent; }
    const TopicPtr& selectedTopic() const { return _selectedTopic; }
    static const CategoryPtr& GeneralCategoryData() { return _generalCategoryData; }
    // Back to a fresh run (every new world).
    static void ResetShared();

    // Scene values.
    engine::Ref<FriendsToggleScrollAdapter> _friendsScrollAdapter;
    engine::Ref<TopicsToggleScrollAdapter> _topicsToggleScrollAdapter;
    engine::Ref<UIAnimationController> _inviteButtonLoopAnimation;
    engine::Ref<toolkit::UIButton> _facebookConnectButton;
    engine::Ref<toolkit::UIButton> _inviteFriendButton;
    engine::Ref<toolkit::UIButton> _inviteFriendBigButton;
    engine::Ref<toolkit::UIButton> _playButton;
    engine::Ref<engine::GameObject> _browseAllTopicsButton;
    engine::Ref<engine::GameObject> _searchUserButton;
    std::string _analyticsName;

    // The presets of the coming show.
    UserPtr _predefinedUserData;
    TopicPtr _predefinedTopicData;
    CategoryPtr _predefinedCategoryData;
    bool _requestTopicsInCategory = true;
    bool _showAllTopicsButton = true;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShowStarted();
    void OnHideStarted();
    void OnHideCompleted();
    void RequestCategories();
    void RequestTopicsInDefaultCategory();
    void LoadConnections();
    void CategoriesLoaded(InternalResponse response);
    void OnTopicsLoaded(std::optional<std::vector<TopicPtr>> topics);
    void ConnectionsListReceived(InternalResponse response);
    void TopicSelected(TopicPtr topic);
    void FillTopicsList();
    void FillFriendsList();
    void UserSelectedInPopup(UserPtr user);
    void UserDataSelected(UserPtr user);
    void OnScreenChange(UIScreen* screen);
    void AuthenticationAttemptCompleted(UserManager::LoginType loginType, InternalResponse answer);
    void GameStartResponse(InternalResponse response);
    void SearchUser(const std::string& username);
    void SearchAnswered(ServerResponse answer);
    void UpdatePlayButton();
    void Raise(const std::string& part);
    std::string PopupAnalyticsName(const std::string& templateName);
    void SubscribeCategories(bool subscribe);
    void SubscribeAuthentication(bool subscribe);

    UserPtr _selectedOpponent;
    TopicPtr _selectedTopic;
    engine::Ref<toolkit::UIPopup> _searchPopup;
    engine::Ref<SearchController> _searchController;
    std::vector<TopicPtr> _pendingTopics;
    std::vector<UserPtr> _pendingUsers;

    static CategoryPtr _generalCategoryData;
};
