#pragma once

#include "engine/Texture.h"
#include "ui/UserUIItem.h"

class CharacterController;
namespace engine {
class GameObject;
}

// A friend row: the user item with a preview of the friend's character, or
// for the random-opponent placeholder its own avatar and no character.
class ConnectionUserUIItem : public UserUIItem {
public:
    static constexpr const char* RANDOM_NAME = "Random";
    static constexpr const char* RANDOM_USERNAME = "Player";

    void UpdateView() override;
    void Dispose() override;

    // Scene values.
    engine::Ref<CharacterController> _characterController;
    engine::Ref<engine::GameObject> _unknownCharacter;
    engine::TexturePtr _randomIconTexture;
};
