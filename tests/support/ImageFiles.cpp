/*
 * Loads whole image files into textures and writes byte buffers to disk.
 */
#include "support/ImageFiles.h"

#include <fstream>
#include <iterator>

namespace testsupport {

engine::Texture DecodeImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector here.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::Texture texture;
    texture.LoadImage(bytes);
    return texture;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes when this statement ends, flushing the bytes before the return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
