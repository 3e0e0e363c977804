#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIProgressor.h"

// A bar whose width follows a progress indicator: the target's width as
// designed times the progress (0..1).
class ProgressController : public engine::Component {
public:
    // The designed width; measured after a layout pass when not set.
    float TargetInitialWidth();
    virtual void ProgressChanged(float progress);

    // Scene values.
    engine::Ref<toolkit::RectTransform> target;
    engine::Ref<toolkit::UIProgressor> progressSource;
    float targetInitialWidth = 0;
    // Traces every change; the toolkit's progressor has no debug switch of its own.
    bool progressSourceDebug = false;

protected:
    void Start() override;
    void OnDestroy() override;
};
