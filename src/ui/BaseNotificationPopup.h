#pragma once

#include <string>

#include "engine/Object.h"
#include "ui/BasePopup.h"

namespace toolkit {
class Text;
}

// Base of the popups that push messages and the wallet open. It keeps the
// message label's text as designed, which derived popups use as a format.
class BaseNotificationPopup : public BasePopup {
public:
    // The message label's text as designed, kept at creation.
    std::string InitialMessage;

    // Scene value: the message label.
    engine::Ref<toolkit::Text> _messageTMP;

protected:
    void Awake() override;
};
