#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class CharacterScreen;

// The character gallery under the screens' parent: the stage with the large
// character on its background, the texts and buttons, and the grid of cells
// made from the two cell templates; cell pictures come from the character
// catalogue in the assets folder.
CharacterScreen* BuildCharacterScreen(engine::GameObject* screensParent, const char* assetsFolder);
