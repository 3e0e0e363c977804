#pragma once

namespace engine {
class GameObject;
}

namespace toolkit {

// The layout pass: from the root down, every enabled content-size fitter sizes
// its object, then every enabled layout group places its children.
class LayoutRebuilder {
public:
    static void Rebuild(engine::GameObject* root);
    // Rebuilds now, for code that reads sizes right after changing content.
    static void ForceRebuildLayoutImmediate(engine::GameObject* root) { Rebuild(root); }
};

}  // namespace toolkit
