#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/CharacterScriptableData.h"

namespace engine {
class World;
}  // namespace engine

// The character asset catalogue (assets/data/characters.json): each
// character's slug, skin and background colour, and the sounds they share.
// Nothing when the file is missing or broken, with the reason in error.
std::optional<std::vector<CharacterAsset>> LoadCharacterAssets(const std::string& file,
                                                               std::string* error);

// The character managers of the scene: the asset catalogue and the roster.
void BuildCharacters(engine::World& world, const std::string& assetsFolder);
