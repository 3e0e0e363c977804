#pragma once

namespace engine {
class GameObject;
}

// The games screen under the screen manager's "Screens" object: the
// connections strip, one block per game status in display order, the
// show-more popup and the invite, Facebook, search and back buttons. Call
// before "Screens" wakes.
void BuildGamesScreen(engine::GameObject* screens);
