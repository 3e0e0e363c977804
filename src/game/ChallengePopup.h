#pragma once

#include <memory>
#include <string>

#include "data/BaseUserData.h"
#include "data/TopicData.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

class TopicUIItem;
class UserUIItem;

// Who plays whom on which topic, with the template's message formatted with
// one or two values. The push-message popups and the user searches open it.
class ChallengePopup : public BaseNotificationPopup {
public:
    // Binds each item whose record is given; a null record leaves that item
    // as it was. The message is the designed text formatted with the first
    // value alone when the second is empty, otherwise with both.
    void SetData(std::shared_ptr<BaseUserData> playerData,
                 std::shared_ptr<BaseUserData> opponentData, std::shared_ptr<TopicData> topicData,
                 const std::string& messageParam1, const std::string& messageParam2);
    void Dispose() override;

    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<UserUIItem> _opponentUiItem;
};
