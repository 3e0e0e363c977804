/*
 * Shows a tournament's prize and reports its buttons to analytics. Awake keeps the labels'
 * designed texts as templates, SetData formats the reward and the rank into them, and Share and
 * Close build their event names from GetAnalyticsName.
 */
#include "social/TournamentRewardPopup.h"

#include "core/Helper.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "game/TopicUIItem.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"

void TournamentRewardPopup::Awake() {
    BaseNotificationPopup::Awake();
    // Must be read before SetData overwrites the label; the stored copy lets SetData run again
    // with other values.
    if (_rankText)
        initialRankText_ = _rankText->text();
    if (_rewardText)
        initialRewardText_ = _rewardText->text();
}

void TournamentRewardPopup::SetData(std::shared_ptr<TopicData> topic, int reward, int rank) {
    if (_rewardText) {
        const std::string amount = engine::Culture::FormatN0(reward);
        // Formatting into an empty template would lose the amount, so the bare number is shown
        // then.
        _rewardText->set_text(initialRewardText_.empty()
                                  ? amount
                                  : engine::CompositeFormat(initialRewardText_, {amount}));
    }
    if (_rankText)
        _rankText->set_text(Helper::FormatRating(initialRankText_, rank));
    if (_topicUiItem)
        _topicUiItem->SetData(std::move(topic));
}

std::string TournamentRewardPopup::GetAnalyticsName() {
    // Filled on first use and kept, so the popup's events share one prefix.
    if (_analyticsName.empty())
        _analyticsName = ANALYTICS_NAME;
    return _analyticsName;
}

void TournamentRewardPopup::Share() {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() +
                                                                       ":share");
    capture.Share(UIPopup(), "stats_share");
}

// Nothing in the app listens to the close event or sets OnCloseClick; they
// are there for openers that want them.
void TournamentRewardPopup::Close() {
    const std::string closeEvent = GetAnalyticsName() + ":close";
    // Listeners and the callback are told before the popup is hidden.
    if (AnalyticsEvent.HasSubscribers())
        AnalyticsEvent.Invoke(closeEvent);
    if (OnCloseClick)
        OnCloseClick();
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide();
}

void TournamentRewardPopup::Dispose() {
    if (_topicUiItem)
        _topicUiItem->Dispose();
    capture.Release();
    BaseNotificationPopup::Dispose();
}

void TournamentRewardPopup::OnDestroy() {
    // Covers a popup that is destroyed without a Dispose before it.
    capture.Release();
    BaseNotificationPopup::OnDestroy();
}
