#pragma once

#include <memory>
#include <string>

#include "data/BaseUserData.h"
#include "data/TopicData.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

class BaseUserUIItem;
class TopicUIItem;

// Who plays whom on which topic, with the template's message filled in: the
// popup of challenges, fights ready to watch, forfeits, declines, nudges,
// friends who signed up and users found by a search.
class ChallengePopup : public BaseNotificationPopup {
public:
    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<BaseUserUIItem> _playerUiItem;
    engine::Ref<BaseUserUIItem> _opponentUiItem;

    // Binds each item whose record is given (a missing record leaves its
    // item as it was) and formats the message with the first value, or with
    // both when the second is not empty.
    void SetData(std::shared_ptr<BaseUserData> playerData,
                 std::shared_ptr<BaseUserData> opponentData, std::shared_ptr<TopicData> topicData,
                 const std::string& messageParam1, const std::string& messageParam2);
    void Dispose() override;
};
