/*
 * Fills a share popup with two players, their scores, a topic and a message, then releases the
 * nested items on disposal. The overload that takes a game unpacks it and passes the parts to the
 * longer one, which writes the widgets. Awake has to run before either, because it saves the
 * message label's text as the format for later fills.
 */
#include "social/ChallengeSharePopup.h"

#include <utility>

#include "data/BaseUserData.h"
#include "data/GameData.h"
#include "data/TopicData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/CompositeFormat.h"
#include "game/TopicUIItem.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

void ChallengeSharePopup::Awake() {
    SharePopup::Awake();
    // The label's own text is the format. Reading it back later would give an already filled
    // message with no placeholders left.
    if (_messageLabel)
        _initialMessageText = _messageLabel->text();
}

void ChallengeSharePopup::SetData(const std::shared_ptr<GameData>& game) {
    game_ = game;
    if (!game)
        return;
    const GameData::GameUser* player = game->PlayerGameUser();
    const GameData::GameUser* opponent = game->OpponentGameUser();
    // A side without a game user is shown with a score of 0.
    SetData(game->PlayerUserData, game->OpponentUserData, game->Topic,
            player != nullptr ? player->Score : 0, opponent != nullptr ? opponent->Score : 0);
}

void ChallengeSharePopup::SetData(std::shared_ptr<BaseUserData> player,
                                  std::shared_ptr<BaseUserData> opponent,
                                  std::shared_ptr<TopicData> topic, int playerScore,
                                  int opponentScore) {
    // A missing widget or a missing record skips just that part, and the widget keeps what it
    // showed before.
    if (_playerUiItem && player)
        _playerUiItem->SetData(player);
    if (_opponentUiItem && opponent)
        _opponentUiItem->SetData(opponent);
    if (_topicUiItem && topic)
        _topicUiItem->SetData(topic);
    if (_playerScoreLabel)
        _playerScoreLabel->set_text(std::to_string(playerScore));
    if (_opponentScoreLabel)
        _opponentScoreLabel->set_text(std::to_string(opponentScore));
    if (_messageLabel) {
        std::string opponentName;
        // Without a display name the username stands in: "sam" becomes "@sam".
        if (opponent)
            opponentName = opponent->name.empty() ? "@" + opponent->username : opponent->name;
        const std::string topicTitle = topic ? topic->title : std::string();
        // The opponent's name is another player's text: its markup shows as written.
        _messageLabel->set_text(engine::CompositeFormat(
            _initialMessageText, {toolkit::RichText::Escape(opponentName), topicTitle}));
    }
    if (_dateLabel)
        _dateLabel->set_text(DateText());
}

void ChallengeSharePopup::TogglePopupVisibility(bool hide) {
    SendDesignEvent(std::string("never_show_again:") + (hide ? "True" : "False"));
    auto& preferences = device::Services::Get<device::PreferenceStore>();
    // The key stores whether to show the popup, the reverse of the argument: hiding writes 0,
    // showing writes 1.
    preferences.SetInt(SHOW_SHARE_POPUP_KEY, hide ? 0 : 1);
    preferences.Save();
}

void ChallengeSharePopup::Dispose() {
    if (_playerUiItem)
        _playerUiItem->Dispose();
    if (_opponentUiItem)
        _opponentUiItem->Dispose();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    SharePopup::Dispose();
}
