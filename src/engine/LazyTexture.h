#pragma once

#include <functional>
#include <memory>

#include "engine/Texture.h"

namespace engine {

// A picture made when it is first asked for and kept only as long as
// something holds it: of many items' pictures (every character's backdrop)
// only those on show take memory, and one asked for again while shown is the
// same texture.
class LazyTexture {
public:
    using Maker = std::function<TexturePtr()>;

    LazyTexture() = default;
    explicit LazyTexture(Maker maker) : maker_(std::move(maker)) {}

    // The picture, made anew when nothing holds the last one; null without
    // a maker.
    TexturePtr get() const;
    explicit operator bool() const { return static_cast<bool>(maker_); }

private:
    Maker maker_;
    mutable std::weak_ptr<Texture> made_;
};

}  // namespace engine
