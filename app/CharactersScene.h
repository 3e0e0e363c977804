#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/CharacterScriptableData.h"

#include "toolkit/SkeletonData.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class CharacterController;

// The character asset catalogue (assets/data/characters.json): each
// character's slug, skin and background colour, and the sounds they share.
// Nothing when the file is missing or broken, with the reason in error.
std::optional<std::vector<CharacterAsset>> LoadCharacterAssets(const std::string& file,
                                                               std::string* error);

// The shared character skeleton (assets/skeletons/character.json), read once.
toolkit::SkeletonDataPtr CharacterSkeleton(const std::string& assetsFolder);

// The mixer group of the game's sound effects (the sound switch governs it).
constexpr const char* kSoundEffectsMixerGroup = "SFX";

// One character view under parent: a rectangle standing on its bottom centre
// with the skeleton graphic on a child, as screens place their own.
CharacterController* BuildCharacterView(engine::GameObject* parent, toolkit::SkeletonDataPtr data);

// The character managers of the scene: the asset catalogue, the roster and
// the fighter stage (its camera drawing into a texture of the screen's size,
// the four anchors on a canvas of its own and the template of pooled views).
void BuildCharacters(engine::World& world, const std::string& assetsFolder);
