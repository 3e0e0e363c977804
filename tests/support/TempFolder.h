#pragma once

#include <string>

namespace testsupport {

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when this goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

    // A new folder that the caller removes.
    static std::string Make();

private:
    std::string path_;
};

}  // namespace testsupport
