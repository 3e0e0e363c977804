#include "engine/ScenePicture.h"

namespace engine {

namespace {
// Only ever grows, across worlds too: a window never mistakes a new world's
// picture for its last frame.
std::uint64_t pictureVersion = 1;
std::uint64_t wholeVersion = 1;
std::uint64_t structure = 1;
}  // namespace

std::uint64_t ScenePicture::version() {
    return pictureVersion;
}

void ScenePicture::MarkChanged() {
    wholeVersion = ++pictureVersion;
}

std::uint64_t ScenePicture::Stamp() {
    return ++pictureVersion;
}

std::uint64_t ScenePicture::wholeChangeVersion() {
    return wholeVersion;
}

std::uint64_t ScenePicture::structureVersion() {
    return structure;
}

void ScenePicture::MarkStructureChanged() {
    ++structure;
}

}  // namespace engine
