/*
 * Fills one chat row's text and time labels from a message, which it then holds until Dispose
 * drops it.
 */
#include "social/ChatMessageUIItem.h"

#include "engine/Culture.h"
#include "toolkit/Text.h"

void ChatMessageUIItem::SetData(std::shared_ptr<ChatData> chat) {
    _data = std::move(chat);
    // A null chat leaves both labels as they are.
    if (!_data)
        return;
    // Another player's words: their markup shows as written.
    if (_textLabel)
        _textLabel->SetTextLiteral(_data->message);
    if (_timeLabel)
        _timeLabel->set_text(engine::Culture::FormatShortTime(_data->localTimestamp()));
}

void ChatMessageUIItem::Dispose() {
    if (_textLabel)
        _textLabel->set_text(std::string());
    _data.reset();
}
