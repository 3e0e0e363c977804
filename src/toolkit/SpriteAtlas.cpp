#include "toolkit/SpriteAtlas.h"

namespace toolkit {

void SpriteAtlas::Add(SpritePtr sprite) {
    if (sprite)
        sprites_[sprite->name()] = std::move(sprite);
}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it != sprites_.end() ? it->second : nullptr;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> all;
    for (const auto& [name, sprite] : sprites_)
        all.push_back(name);
    return all;
}

}  // namespace toolkit
