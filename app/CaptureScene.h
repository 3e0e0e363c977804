#pragma once

namespace engine {
class World;
}

// The scene's camera, the screenshot canvas and the launch background that
// stands behind every screen.
void BuildCaptureScene(engine::World& world);
