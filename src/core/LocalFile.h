#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Whole-file reads and writes of the app's own files.
class LocalFile {
public:
    static bool Read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    // Creates the folder with its parents, then writes through a temporary
    // file and a rename, so that a full disk or a crash never leaves half a
    // file under the real name. On failure error says why and nothing is left.
    static bool WriteAtomically(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes, std::string& error);
};
