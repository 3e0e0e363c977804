#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

class HomeScreen;

// The home screen's layout under the screens' parent: player card, score
// labels, the character on its background, tiles, badges and entry buttons,
// each button bound to its handler. The developer buttons are built inactive
// and handed to developerObjects for the screen manager's test objects.
HomeScreen* BuildHomeScreen(engine::GameObject* screensParent,
                            std::vector<engine::Ref<engine::GameObject>>* developerObjects = nullptr);
