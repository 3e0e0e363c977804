#pragma once

#include <string>

#include "data/MessageData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The unread-chat badge. It takes every count the chat manager announces but
// shows only while its owner allows it (or always, with the automatic show
// control on).
class NotificationUIItem : public engine::Component {
public:
    void CachesMessagesCountChanged(int i);
    void Show();
    void Hide(bool instantAction);
    void SetValue(int val);
    void SetValue(const std::string& val);

    int counter() const { return counter_; }
    bool showingAllowed() const { return showingAllowed_; }

    // Scene values.
    engine::Ref<toolkit::Text> label;
    engine::Ref<toolkit::UIView> view;
    MessageData::MessageType messageType = MessageData::MessageType::Undefined;
    bool automaticShowControl = false;
    // The change sound, by sound database and name; none when the name is empty.
    std::string changeSoundDatabase;
    std::string changeSoundName;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsChatBadge() const;
    void PlayChangeSound() const;

    bool showingAllowed_ = false;
    int counter_ = 0;
    bool subscribed_ = false;
};
