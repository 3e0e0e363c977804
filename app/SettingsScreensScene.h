#pragma once

namespace engine {
class GameObject;
}

// The settings screen (user item, version, six switches, account buttons and
// links) and the help screen under the screen manager's "Screens" object.
// Call before "Screens" wakes.
void BuildSettingsScreens(engine::GameObject* screens);
