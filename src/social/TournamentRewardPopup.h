#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/TopicData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "social/ShareCapture.h"
#include "ui/BaseNotificationPopup.h"
#include "ui/IAnalyticsListener.h"

class TopicUIItem;
namespace toolkit {
class Text;
}

// The prize of a finished tournament: the topic, the reward and the rank. It
// can be shared as a picture, and names itself for analytics whoever opens it.
class TournamentRewardPopup : public BaseNotificationPopup, public IAnalyticsListener {
public:
    static constexpr const char* ANALYTICS_NAME = "tournament_reward_popup";

    // The reward with group separators in the reward label's text as designed;
    // the rank through the rating format on the rank label's text as designed.
    void SetData(std::shared_ptr<TopicData> topic, int reward, int rank);

    // Button actions.
    void Share();
    void Close();

    std::string GetAnalyticsName() override;
    engine::Event<std::string>& GetAnalyticsEvent() override { return AnalyticsEvent; }
    // The popup, for the card's opener.
    toolkit::UIPopup* uiPopup() const { return UIPopup(); }
    void Dispose() override;

    // Raised with "tournament_reward_popup:close" on Close.
    engine::Event<std::string> AnalyticsEvent;
    std::function<void()> OnCloseClick;
    // The capture and its scene values (the objects hidden while capturing,
    // the captured area).
    ShareCapture capture;

    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _rewardText;
    engine::Ref<toolkit::Text> _rankText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string initialRankText_;
    std::string initialRewardText_;
    std::string _analyticsName;
};
