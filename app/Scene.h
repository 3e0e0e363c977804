#pragma once

namespace engine {
class World;
}

// Assembles the client's one scene: which objects and managers exist and the
// values they start with. Behaviour lives in src/; this is scene data.
void BuildScene(engine::World& world);
