#pragma once

#include "engine/Component.h"

// Placed on the parent of hand-placed popups: hides each child's popup at
// once before the first frame, so that popups laid out in the scene start
// out of sight.
class PopupHelper : public engine::Component {
protected:
    void Start() override;
};
