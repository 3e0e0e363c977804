#pragma once

#include "engine/Component.h"

// Sets the engine's target frame rate when the scene starts.
class ApplicationFrameRate : public engine::Component {
public:
    // Scene value.
    int frameRate = 60;

    // For scene controls.
    void Set30FrameRate();
    void Set60FrameRate();

protected:
    void Start() override;
};
