#include "core/CachedImage.h"

#include "core/TextureManager.h"

namespace {
std::shared_ptr<const void> NewLifetime() {
    return std::make_shared<char>(0);
}
}  // namespace

CachedImage::CachedImage() : lifetime_(NewLifetime()) {}

// A copy is another handle: it has a lifetime of its own and no cache entry.
CachedImage::CachedImage(const CachedImage&) : lifetime_(NewLifetime()) {}

CachedImage& CachedImage::operator=(const CachedImage&) {
    return *this;
}

CachedImage::~CachedImage() {
    TextureManager::ForgetImage(this);
}
