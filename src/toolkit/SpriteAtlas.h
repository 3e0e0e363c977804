#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Sprite.h"

namespace toolkit {

// Named sprites packed together; GetSprite answers null for a name it lacks.
class SpriteAtlas {
public:
    void Add(SpritePtr sprite);
    // A sprite made when it is first asked for and kept only while something
    // shows it, for atlases of many pictures of which few are on show.
    void AddMadeOnDemand(const std::string& name, std::function<SpritePtr()> make);
    SpritePtr GetSprite(const std::string& name) const;
    std::size_t spriteCount() const { return sprites_.size() + madeOnDemand_.size(); }
    std::vector<std::string> names() const;

private:
    struct OnDemand {
        std::function<SpritePtr()> make;
        std::weak_ptr<Sprite> made;
    };

    std::map<std::string, SpritePtr> sprites_;
    mutable std::map<std::string, OnDemand> madeOnDemand_;
};

}  // namespace toolkit
