#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "social/ShareCapture.h"

namespace toolkit {
class UIPopup;
}

// Base of the share cards that sit on a popup template: Share captures the
// card once and hands the picture to the share sheet, Continue closes it, and
// when the popup has finished hiding the card releases what it shows.
class SharePopup : public engine::Component {
public:
    // Button actions.
    void Share();
    void Continue();

    // The capture and its scene values (the objects hidden while capturing,
    // the captured area).
    ShareCapture capture;

protected:
    void Awake() override;
    void OnDestroy() override;

    // The share sheet's file name, without ".png".
    virtual std::string ShareName() const = 0;
    // Disposes the card's widgets and the captured picture.
    virtual void Dispose();

    // {popup analytics name}:{part}[:{more}].
    void SendDesignEvent(const std::string& parts) const;
    // The current local date as "MMM dd,\nyyyy".
    static std::string DateText();

    engine::Ref<toolkit::UIPopup> _uiPopup;

private:
    void PopupHidden() { Dispose(); }
};
