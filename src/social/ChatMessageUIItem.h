#pragma once

#include <memory>

#include "data/ChatData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}

// One message of the open chat: its text, as the sender wrote it, and its
// time in the device's local time.
class ChatMessageUIItem : public engine::Component {
public:
    void SetData(std::shared_ptr<ChatData> chat);
    void Dispose();

    const std::shared_ptr<ChatData>& data() const { return _data; }

    // Scene values.
    engine::Ref<toolkit::Text> _textLabel;
    engine::Ref<toolkit::Text> _timeLabel;

private:
    std::shared_ptr<ChatData> _data;
};
