#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/Sequence.h"
#include "toolkit/UIView.h"

// Hint arrows that grow and fade in one after the other, in an endless loop
// that runs while their view is showing or shown.
class ArrowAnimator : public engine::Component {
public:
    void Show();
    void Hide();
    void StartAnimation();
    void StopAnimation();

    // The looping pass, once the object has started.
    const toolkit::SequencePtr& sequence() const { return sequence_; }

    // Scene values.
    std::vector<engine::Ref<toolkit::Image>> arrows;
    engine::Ref<toolkit::UIView> view;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    toolkit::SequencePtr sequence_;
};
