#pragma once

namespace engine {
class GameObject;
}

// The sign-in choice, the e-mail sign-up and sign-in screens and the terms
// screen under the screen manager's "Screens" object, hidden until shown.
// Call before "Screens" wakes.
void BuildSignInScreens(engine::GameObject* screens);
