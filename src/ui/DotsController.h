#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class DotAnimator;

// The page dots under a carousel: the first activeCount dots are filled.
class DotsController : public engine::Component {
public:
    // Active dots follow instantAction (an animated call replays each one's
    // pop); inactive dots always go out at once.
    void SetActive(int activeCount, bool instantAction);

    const std::vector<engine::Ref<DotAnimator>>& dots();

protected:
    void Start() override;

private:
    void CollectDots();

    std::vector<engine::Ref<DotAnimator>> dots_;
    bool collected_ = false;
};
