#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ServerResponse.h"
#include "data/LeaderboardUserData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class BaseNavButton;
class BaseUserData;
class LeaderboardController;
class LeaderboardNavButton;
class LeaderboardPage;
class TopicData;
class TopicUIItem;
class UserUIItem;
namespace toolkit {
class RectTransform;
class ScrollRect;
class Text;
class ToggleGroup;
class UIButton;
}  // namespace toolkit

// The leaderboard of one topic: the topic's tile, the first three players on
// a podium with their points and the runners-up in a list below, on three
// tabs (world, local, network). The board can be shared as a card.
class TopicStatsScreen : public UIScreen {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;

    static constexpr float kPodiumStagger = 0.3f;
    static constexpr float kContentMargin = 60;

    // The tab and the topic to open on; the topic is cleared whenever the
    // screen is disposed, so each opening sets it.
    static LeaderboardType PredefinedLeaderboardType;
    static std::shared_ptr<TopicData> PredefinedTopicData;

    void ShowGlobal();
    void ShowLocal();
    void ShowNetwork();
    // Button actions.
    void Back();
    void Share();
    void Dispose();

    void OnNavButtonToggledOn(BaseNavButton* button);
    // The page scroll view's listener: hands dragging between the page and
    // the runners-up list.
    void ControlSubScroller(engine::Vector2 value);
    void LeaderboardDataReceived(std::shared_ptr<LeaderboardPage> page);
    std::string GetAnalyticsName() override;
    // The request operation of a tab.
    void ShowTab(LeaderboardType type);
    void OpponentSelected(std::shared_ptr<BaseUserData> user);

    const std::shared_ptr<LeaderboardPage>& page() const { return _page; }
    const std::shared_ptr<LeaderboardUserData>& userData() const { return _userData; }

    // Scene values.
    engine::Ref<LeaderboardController> _leaderboardController;
    engine::Ref<TopicUIItem> _topicUiItem;
    std::vector<engine::Ref<UserUIItem>> _topUserUiItems;
    std::vector<engine::Ref<toolkit::Text>> _topPointsLabels;
    std::vector<engine::Ref<LeaderboardNavButton>> _leaderboardNavButtons;
    engine::Ref<toolkit::ToggleGroup> _toggleGroup;
    engine::Ref<toolkit::ScrollRect> _scrollRect;
    engine::Ref<toolkit::RectTransform> _leaderboardControllerRT;
    engine::Ref<toolkit::Text> _noRunnersUpLabel;
    engine::Ref<toolkit::UIButton> _shareUiButton;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void Request(LeaderboardType type);
    void LeaderboardAnswered(ServerResponse answer);
    void SubscribeOpponent(bool subscribe);
    void SubscribeScroll(bool subscribe);
    void ClearPodium();
    void SetContentHeight(float height);
    void SendDesignEvent(const std::string& part);

    std::shared_ptr<LeaderboardUserData> _userData;
    std::shared_ptr<LeaderboardPage> _page;
    std::string _pointsInitialText;
    LeaderboardType _requestedType = LeaderboardType::Global;
    bool _hiding = false;
    bool _scrollSubscribed = false;
};
