#include "game/ChallengePopup.h"

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "game/TopicUIItem.h"
#include "toolkit/RichText.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

namespace {
std::string Described(const std::shared_ptr<BaseUserData>& user) {
    return user ? user->id : "null";
}
}  // namespace

void ChallengePopup::SetData(std::shared_ptr<BaseUserData> playerData,
                             std::shared_ptr<BaseUserData> opponentData,
                             std::shared_ptr<TopicData> topicData, const std::string& messageParam1,
                             const std::string& messageParam2) {
    engine::Debug::Log("playerData: " + Described(playerData) +
                       ", opponentData: " + Described(opponentData) +
                       ", topicData: " + (topicData ? topicData->id : "null") +
                       ", messageParam1: " + messageParam1 + ", messageParam2: " + messageParam2);
    if (playerData && _playerUiItem)
        _playerUiItem->SetData(std::move(playerData));
    if (opponentData && _opponentUiItem)
        _opponentUiItem->SetData(std::move(opponentData));
    if (topicData && _topicUiItem)
        _topicUiItem->SetData(std::move(topicData));
    if (!_messageTMP)
        return;
    // The values are other players' names and titles: shown as typed, never as markup.
    const std::string first = toolkit::RichText::Escape(messageParam1);
    if (messageParam2.empty())
        _messageTMP->set_text(engine::CompositeFormat(InitialMessage, {first}));
    else
        _messageTMP->set_text(engine::CompositeFormat(
            InitialMessage, {first, toolkit::RichText::Escape(messageParam2)}));
}

void ChallengePopup::Dispose() {
    if (_playerUiItem)
        _playerUiItem->Dispose();
    if (_opponentUiItem)
        _opponentUiItem->Dispose();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    BaseNotificationPopup::Dispose();
}
