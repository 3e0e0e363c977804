/*
 * Binds a row to one conversation and redraws it whenever that conversation reports a new last
 * message or unread count. SetData moves the two subscriptions from the old conversation to the
 * new one and then calls Refresh, which rewrites the labels from current data. Dispose and
 * OnDestroy both drop the subscriptions, so the conversation holds no handler to a row that is
 * finished with it.
 */
#include "social/ChatConversationUIItem.h"

#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"

namespace {

using LastMessageHandler = engine::Delegate<std::shared_ptr<ChatData>>;
using CountHandler = engine::Delegate<std::int32_t>;

constexpr const char* kLongAgo = "> 5 days";
constexpr const char* kDay = "{0} day";
constexpr const char* kDays = "{0} days";
constexpr const char* kHour = "{0} hour";
constexpr const char* kHours = "{0} hours";
constexpr const char* kMin = "{0} min";
constexpr const char* kMins = "{0} mins";
constexpr const char* kSec = "{0} sec";
constexpr const char* kSecs = "{0} secs";

std::string Fill(const char* format, long long value) {
    return engine::CompositeFormat(format, {value});
}

}  // namespace

// Writes just the largest non-zero unit, rounded down: 3700 seconds give "1 hour" and 90 seconds
// give "1 min". The age is expected not to be negative; Refresh clamps it before calling.
std::string ChatConversationUIItem::FormatAge(std::chrono::seconds age) {
    using namespace std::chrono;
    const long long days = duration_cast<hours>(age).count() / 24;
    const long long wholeHours = duration_cast<hours>(age).count() % 24;
    const long long minutes = duration_cast<std::chrono::minutes>(age).count() % 60;
    const long long secs = age.count() % 60;
    // Five days and 23 hours still read "5 days"; the fixed text starts at six full days.
    if (days >= 6)
        return kLongAgo;
    if (days >= 1)
        return Fill(days == 1 ? kDay : kDays, days);
    if (wholeHours >= 1)
        return Fill(wholeHours == 1 ? kHour : kHours, wholeHours);
    if (minutes >= 1)
        return Fill(minutes == 1 ? kMin : kMins, minutes);
    // Zero takes the singular form too: "0 sec".
    return Fill(secs <= 1 ? kSec : kSecs, secs);
}

void ChatConversationUIItem::SetData(std::shared_ptr<ChatConversationData> conversation) {
    // Cleared before the null check, so a row given no conversation doesn't keep the old texts.
    for (toolkit::Text* label :
         {_unreadMessagesCounterLabel.get(), _lastMessageLabel.get(), _lastMessageTimeLabel.get()})
        if (label != nullptr)
            label->set_text(std::string());
    if (!conversation)
        return;
    if (conversation->UserData)
        UserUIItem::SetData(conversation->UserData);
    // Has to come before the pointer is replaced, since it works on the stored conversation. It
    // also keeps a repeated call with the same conversation from subscribing twice.
    Unsubscribe();
    _chatConversationData = std::move(conversation);
    _chatConversationData->OnLastMessageUpdated +=
        LastMessageHandler::Bind(this, &ChatConversationUIItem::LastMessageUpdated);
    _chatConversationData->OnUnreadCountUpdated +=
        CountHandler::Bind(this, &ChatConversationUIItem::UnreadCountUpdated);
    Refresh();
}

void ChatConversationUIItem::Refresh() {
    if (!_chatConversationData)
        return;
    const ChatConversationData& conversation = *_chatConversationData;
    if (_unreadMessagesCounterLabel)
        _unreadMessagesCounterLabel->set_text(std::to_string(conversation.unread_count));
    if (_unreadMessages)
        _unreadMessages->SetActive(conversation.unread_count > 0);
    // The other player's words: their markup shows as written.
    if (_lastMessageLabel)
        _lastMessageLabel->SetTextLiteral(conversation.message);
    if (_lastMessageTimeLabel) {
        const auto age = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() -
                                                                  conversation.timestamp.utc());
        // A timestamp ahead of this device's clock gives a negative age: three seconds ahead
        // becomes 0 and reads "0 sec".
        _lastMessageTimeLabel->set_text(FormatAge(std::max(age, std::chrono::seconds(0))));
    }
}

void ChatConversationUIItem::OpenChat() {
    if (!_chatConversationData)
        return;
    if (UserSelectDelegate)
        UserSelectDelegate(_chatConversationData->UserData);
    if (ItemSelectDelegate)
        ItemSelectDelegate(_chatConversationData);
}

void ChatConversationUIItem::Unsubscribe() {
    if (!_chatConversationData)
        return;
    // Removal builds new delegates from the same object and method, so these pairs have to match
    // the ones added in SetData.
    _chatConversationData->OnLastMessageUpdated -=
        LastMessageHandler::Bind(this, &ChatConversationUIItem::LastMessageUpdated);
    _chatConversationData->OnUnreadCountUpdated -=
        CountHandler::Bind(this, &ChatConversationUIItem::UnreadCountUpdated);
}

void ChatConversationUIItem::Dispose() {
    UserUIItem::Dispose();
    // Needs the conversation pointer, so the reset comes after it.
    Unsubscribe();
    _chatConversationData.reset();
}

// The conversation outlives the row.
void ChatConversationUIItem::OnDestroy() {
    Unsubscribe();
    UserUIItem::OnDestroy();
}
