#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class HomeScreen;

// The home screen's layout under the screens' parent: player card, score
// labels, tiles, badges and entry buttons, each button bound to its handler.
HomeScreen* BuildHomeScreen(engine::GameObject* screensParent);
