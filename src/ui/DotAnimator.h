#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/Tween.h"

// One page dot: its filled image pops in when active and shrinks away when not.
class DotAnimator : public engine::Component {
public:
    void SetActive(bool active, bool instantAction);
    bool IsActive() const { return isActive_; }

    // Scene values.
    engine::Ref<toolkit::Image> activeImage;
    float duration = 0.5f;

protected:
    void Start() override;

private:
    // The two tweens live as long as the dot and are replayed from their start.
    void EnsureTweens();

    toolkit::TweenPtr showTween_;
    toolkit::TweenPtr hideTween_;
    bool isActive_ = false;
};
