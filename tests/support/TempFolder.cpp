/*
 * Has mkdtemp create a uniquely named folder and deletes the whole tree on destruction, ignoring
 * errors.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() : path_(Make()) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Make() {
    // mkdtemp overwrites the X's in place, so the returned string is the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "clienttest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace testsupport
