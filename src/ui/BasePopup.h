#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/IAnalyticsNamable.h"

namespace toolkit {
class UIPopup;
}

// Base of the popup scripts. A script sits on a framework popup made from a
// named template; once the popup has finished hiding, the base disposes the
// popup's disposable child components and raises OnClose.
class BasePopup : public engine::Component, public IAnalyticsNamable {
public:
    // Raised when the popup has finished hiding.
    engine::Event<> OnClose;

    toolkit::UIPopup* UIPopup() const;
    virtual void Dispose();
    std::string GetAnalyticsName() override;

    // Scene value: the popup this script belongs to. When it is not set, the
    // popup on the script's own object (or above it) is taken.
    engine::Ref<toolkit::UIPopup> _uiPopup;

protected:
    void Awake() override;

    // Components under the popup that implement IDisposable.
    std::vector<engine::Ref<engine::Component>> _disposables;
};
