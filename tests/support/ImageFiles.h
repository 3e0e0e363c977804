#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/Texture.h"

namespace testsupport {

// The picture in a file, decoded; an empty texture when there is none.
engine::Texture DecodeImageFile(const std::filesystem::path& path);
// Writes the bytes, creating the folders on the way.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport
