#pragma once

namespace engine {
class GameObject;
}

namespace toolkit {

// The layout pass: from the root down, every enabled content-size fitter sizes
// its object, then every enabled layout group places its children.
//
// The frame's pass (RebuildChanged) visits only the paths to objects marked
// changed since the last pass (GameObject::MarkChanged: a move, a new size,
// a text, an activation, a child added or gone), running the fitters and
// groups along each path, since any of them may depend on what changed below
// it. What layout itself changes is marked too, so a pass whose results move
// something is followed by one more that finds everything in place; an idle
// scene is not laid out at all.
class LayoutRebuilder {
public:
    // Lays out the whole subtree.
    static void Rebuild(engine::GameObject* root);
    // Lays out what changed under root since its last pass.
    static void RebuildChanged(engine::GameObject* root);
    // Rebuilds now, for code that reads sizes right after changing content.
    static void ForceRebuildLayoutImmediate(engine::GameObject* root) { Rebuild(root); }
};

}  // namespace toolkit
