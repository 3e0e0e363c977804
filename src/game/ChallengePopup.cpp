/*
 * Fills the popup from whichever records are given and formats the message from escaped
 * parameters. Dispose empties the three items before the base class does its own part.
 */
#include "game/ChallengePopup.h"

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "game/TopicUIItem.h"
#include "toolkit/Text.h"
#include "ui/BaseUserUIItem.h"

namespace {

// Lets the log line below be built with records missing: a null pointer gives "null" instead of
// being dereferenced.
template <typename Record>
std::string Describe(const std::shared_ptr<Record>& record) {
    return record ? record->ToString() : std::string("null");
}

}  // namespace

void ChallengePopup::SetData(std::shared_ptr<BaseUserData> playerData,
                             std::shared_ptr<BaseUserData> opponentData,
                             std::shared_ptr<TopicData> topicData,
                             const std::string& messageParam1, const std::string& messageParam2) {
    // Has to come before the binding, which moves the pointers away; logged afterwards, the bound
    // records would show as "null".
    engine::Debug::Log(engine::CompositeFormat(
        "playerData: {0}, opponentData: {1}, topicData: {2}, messageParam1: {3}, "
        "messageParam2: {4}",
        {Describe(playerData), Describe(opponentData), Describe(topicData), messageParam1,
         messageParam2}));
    if (playerData && _playerUiItem)
        _playerUiItem->SetData(std::move(playerData));
    if (opponentData && _opponentUiItem)
        _opponentUiItem->SetData(std::move(opponentData));
    if (topicData && _topicUiItem)
        _topicUiItem->SetData(std::move(topicData));
    if (!_messageTMP)
        return;
    // The parameters are other players' names and push texts: their markup
    // shows as written, while the template's own markup still styles.
    const std::string first = toolkit::RichText::Escape(messageParam1);
    // The format is InitialMessage, not the label's current text, so a second SetData still has
    // the placeholders to fill. For example, "{0} challenged you" with "Ann" gives "Ann challenged
    // you".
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
