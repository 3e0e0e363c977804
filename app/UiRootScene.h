#pragma once

#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

class ProgressUIManager;

// The UI root of the scene: the canvas that the screen manager sits on with
// the screens under it, the curtain overlay, the effects, and the busy
// overlay on a canvas of its own above the popups. placeScreens puts the
// screens under the screen manager's object before the manager wakes.
void BuildUiRoot(engine::World& world,
                 const std::function<void(engine::GameObject* screens)>& placeScreens = {});

// The busy overlay's layout under parent: background, three-part spinner and
// message panel, wired into its manager.
ProgressUIManager* BuildProgressOverlay(engine::GameObject* parent);
