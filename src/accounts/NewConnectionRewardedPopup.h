#pragma once

#include <memory>

#include "data/BaseUserData.h"
#include "engine/Object.h"
#include "ui/BaseNotificationPopup.h"

class UserUIItem;
namespace toolkit {
class Text;
}

// A new connection earned the player coins: both players and the reward.
class NewConnectionRewardedPopup : public BaseNotificationPopup {
public:
    // Fills each user item whose record is given; the reward label's current
    // text is the format of the coins.
    void SetData(std::shared_ptr<BaseUserData> playerData,
                 std::shared_ptr<BaseUserData> opponentData, int coinsRewarded);
    // Plays the new connection: it becomes the opponent and the friend screen opens.
    void PlayNow();
    void Dispose() override;

    // Scene values.
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<UserUIItem> _opponentUiItem;
    engine::Ref<toolkit::Text> _rewardedText;

private:
    std::shared_ptr<BaseUserData> _playerData;
    std::shared_ptr<BaseUserData> _opponentData;
};
