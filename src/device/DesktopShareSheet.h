#pragma once

#include <string>

#include "device/JsonLinesFile.h"
#include "device/ShareSheet.h"

namespace device {

// The desktop has no share sheet: what would be shared is kept as JSON lines
// in a file under the data folder, where the player can copy it from.
class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(std::string path) : file_(std::move(path)) {}
    void ShareText(const std::string& text, const std::string& subject) override;

private:
    JsonLinesFile file_;
};

}  // namespace device
