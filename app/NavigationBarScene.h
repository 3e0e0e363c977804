#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class NavigationMenu;

// The navigation bar along the bottom of parent (the UI canvas), hidden at
// start: a button for each of home, games, topics, characters, shop and chat
// that the scene has under screens (home selected), and the games badge on
// the games button, which it also hands to the home screen.
NavigationMenu* BuildNavigationBar(engine::GameObject* parent, engine::GameObject* screens);
