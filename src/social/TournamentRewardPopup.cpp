#include "social/TournamentRewardPopup.h"

#include "core/Helper.h"
#include "engine/Culture.h"
#include "game/TopicUIItem.h"
#include "toolkit/Text.h"

void TournamentRewardPopup::Awake() {
    BaseNotificationPopup::Awake();
    if (_rankText)
        initialRankText_ = _rankText->text();
}

void TournamentRewardPopup::SetData(std::shared_ptr<TopicData> topic, int reward, int rank) {
    if (_rewardText)
        _rewardText->set_text(engine::Culture::FormatN0(reward));
    if (_rankText)
        _rankText->set_text(Helper::FormatRating(initialRankText_, rank));
    if (_topicUiItem)
        _topicUiItem->SetData(std::move(topic));
}
