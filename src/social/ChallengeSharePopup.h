#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "social/SharePopup.h"

class BaseUserData;
class GameData;
class TopicData;
class TopicUIItem;
class UserUIItem;
namespace toolkit {
class Text;
}

// The share card of a won fight: both players, the topic, both scores and a
// message naming the opponent and the topic. Its toggle lets the player stop
// the card from opening after every won fight.
class ChallengeSharePopup : public SharePopup {
public:
    static constexpr const char* TEMPLATE_NAME = "ChallengeSharePopup";
    // 1 (the default): open the card after a won fight; 0: don't.
    static constexpr const char* SHOW_SHARE_POPUP_KEY = "show_share_popup";

    void SetData(const std::shared_ptr<GameData>& gameData);
    void SetData(std::shared_ptr<BaseUserData> playerData,
                 std::shared_ptr<BaseUserData> opponentData, std::shared_ptr<TopicData> topicData,
                 int playerScore, int opponentScore);

    // The game given to the game form of SetData; null for the other form.
    const std::shared_ptr<GameData>& game() const { return game_; }

    // The never-show-again toggle.
    void TogglePopupVisibility(bool hide);

    // Scene values.
    engine::Ref<UserUIItem> _playerUiItem;
    engine::Ref<UserUIItem> _opponentUiItem;
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _dateLabel;
    engine::Ref<toolkit::Text> _messageLabel;
    engine::Ref<toolkit::Text> _playerScoreLabel;
    engine::Ref<toolkit::Text> _opponentScoreLabel;

protected:
    void Awake() override;
    std::string ShareName() const override { return "fight_share"; }
    void Dispose() override;

private:
    std::string _initialMessageText;
    std::shared_ptr<GameData> game_;
};
