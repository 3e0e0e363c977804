#pragma once

#include <string>

#include "device/RecordingUrlOpener.h"

namespace device {

// Opens addresses with the desktop's opener (xdg-open). The address is handed
// over as one argument of the opener's own process, never through a shell,
// and the opener runs detached so that the app neither waits for it nor
// leaves a zombie.
class DesktopUrlOpener : public RecordingUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");

protected:
    bool Launch(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace device
