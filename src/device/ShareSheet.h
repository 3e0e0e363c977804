#pragma once

#include <memory>
#include <string>

namespace device {

// The phone's share sheet: the player picks where a text goes.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // A recorder that shares nothing; the app installs DesktopShareSheet.
    static std::shared_ptr<ShareSheet> CreateDefault();

    virtual void ShareText(const std::string& text, const std::string& subject) = 0;
};

}  // namespace device
