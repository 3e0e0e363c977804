// File names of cached pictures come from server-given names and addresses:
// the safe form always stays inside the cache's folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/TextureManager.h"

// An abort is how a broken rule is reported to the fuzzer; returning 0 means the input passed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = TextureManager::SafeFileName(text);
    if (name.empty() || name == "." || name == "..")
        std::abort();
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8, would be negative
    // and count as control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            std::abort();

    const std::filesystem::path relative = TextureManager::SafeRelativePath(text);
    if (relative.is_absolute() || relative.has_root_path())
        std::abort();
    // A trailing slash shows up as an empty last part, so "a/" is refused too.
    for (const auto& part : relative)
        if (part == "." || part == ".." || part.empty())
            std::abort();
    const std::filesystem::path folder = "/cache/topics";
    const std::filesystem::path joined = (folder / relative).lexically_normal();
    // Compares whole components, so "/cache/topics2" does not pass as a plain text prefix would.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), joined.begin(), joined.end());
    if (end != folder.end())
        std::abort();
    return 0;
}
