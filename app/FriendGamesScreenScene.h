#pragma once

namespace engine {
class GameObject;
}

// The friend-games screen under the screen manager's "Screens" object: the
// opponent's item, the categories with their topic strips, and the back,
// history and block buttons. Call before "Screens" wakes.
void BuildFriendGamesScreen(engine::GameObject* screens);
