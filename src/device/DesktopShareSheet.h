#pragma once

#include <string>

#include "device/JsonLinesFile.h"
#include "device/ShareSheet.h"

namespace device {

// The desktop has no share sheet: what would be shared is kept as JSON lines
// in a file under the data folder. A picture is also copied into a folder of
// the player's own, where they can pick it up and share it themselves (the
// file handed over may be deleted at once, as the phone's sheet allows), and a
// toast tells them where it went. A text goes to the clipboard, ready to paste
// wherever they share, and a toast says so.
class DesktopShareSheet : public ShareSheet {
public:
    static constexpr const char* kTextCopiedToast =
        "Copied to the clipboard: paste it wherever you share it";
    // Without a pictures folder nothing is copied and nothing is said.
    explicit DesktopShareSheet(std::string path, std::string picturesFolder = {})
        : file_(std::move(path)), picturesFolder_(std::move(picturesFolder)) {}
    void ShareText(const std::string& text, const std::string& subject) override;
    void ShareImageFile(const std::string& path, const std::string& message,
                        const std::string& subject) override;

private:
    // The copy's path, or empty when it could not be made.
    std::string KeepPicture(const std::string& path) const;

    JsonLinesFile file_;
    std::string picturesFolder_;
};

}  // namespace device
