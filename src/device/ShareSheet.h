#pragma once

#include <memory>
#include <string>

namespace device {

// The phone's share sheet: the player picks where a text or a picture goes.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // A recorder that shares nothing; the app installs DesktopShareSheet.
    static std::shared_ptr<ShareSheet> CreateDefault();

    virtual void ShareText(const std::string& text, const std::string& subject) = 0;
    // A file already written under the data folder, with its accompanying texts.
    virtual void ShareImageFile(const std::string& path, const std::string& message,
                                const std::string& subject) = 0;
};

}  // namespace device
