/*
 * Locks the weak reference first and runs the maker only when that fails.
 */
#include "engine/LazyTexture.h"

namespace engine {

TexturePtr LazyTexture::get() const {
    if (!maker_)
        return nullptr;
    TexturePtr picture = made_.lock();
    if (!picture) {
        picture = maker_();
        made_ = picture;
    }
    return picture;
}

}  // namespace engine
