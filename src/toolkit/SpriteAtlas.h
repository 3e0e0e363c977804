#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/Sprite.h"

namespace toolkit {

// Named sprites packed together; GetSprite answers null for a name it lacks.
class SpriteAtlas {
public:
    void Add(SpritePtr sprite);
    SpritePtr GetSprite(const std::string& name) const;
    std::size_t spriteCount() const { return sprites_.size(); }
    std::vector<std::string> names() const;

private:
    std::map<std::string, SpritePtr> sprites_;
};

}  // namespace toolkit
