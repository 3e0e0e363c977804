/*
 * Keeps sprites by name in two maps: one owns them, the other holds a maker and a weak link to its
 * last sprite. Either way of adding clears the name from the other map, so the newest wins and
 * spriteCount counts no name twice.
 */
#include "toolkit/SpriteAtlas.h"

#include <algorithm>

namespace toolkit {

void SpriteAtlas::Add(SpritePtr sprite) {
    if (!sprite)
        return;
    madeOnDemand_.erase(sprite->name());
    sprites_[sprite->name()] = std::move(sprite);
}

void SpriteAtlas::AddMadeOnDemand(const std::string& name, std::function<SpritePtr()> make) {
    if (!make)
        return;
    sprites_.erase(name);
    madeOnDemand_[name] = OnDemand{std::move(make), {}};
}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second;
    auto onDemand = madeOnDemand_.find(name);
    if (onDemand == madeOnDemand_.end())
        return nullptr;
    // Holders share one sprite; after the last lets go, make runs again, so it must bear repeated
    // calls.
    SpritePtr sprite = onDemand->second.made.lock();
    if (!sprite) {
        sprite = onDemand->second.make();
        onDemand->second.made = sprite;
    }
    return sprite;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> all;
    for (const auto& [name, sprite] : sprites_)
        all.push_back(name);
    for (const auto& [name, entry] : madeOnDemand_)
        all.push_back(name);
    // Each map is in order by itself, but the two joined are not.
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace toolkit
