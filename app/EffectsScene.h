#pragma once

#include <string>

namespace engine {
class World;
}  // namespace engine

class EffectsManager;

// The effects of the scene: the effects camera drawing into a texture of the
// screen's size, its canvas with the curtain, VS and intro graphics (their
// skeletons from assets/skeletons), the win particles and the sounds, wired
// into the effects manager.
EffectsManager* BuildEffects(engine::World& world, const std::string& assetsFolder);
