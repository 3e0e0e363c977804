#pragma once

namespace engine {
class GameObject;
}

// The chat screen under the screen manager's "Screens" object: its four
// sub-views, the three lists with their row templates, the input field and
// the buttons. Call before "Screens" wakes.
void BuildChatScreen(engine::GameObject* screens);
