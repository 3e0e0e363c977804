#pragma once

namespace engine {
class GameObject;
}

// The settings screen (user item, version, six switches, account buttons and
// links), the help screen and the profile screen with its password and
// deletion popups, under the screen manager's "Screens" object.
// Call before "Screens" wakes.
void BuildSettingsScreens(engine::GameObject* screens);
