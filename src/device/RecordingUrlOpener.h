#pragma once

#include <string>
#include <vector>

#include "device/UrlOpener.h"

namespace device {

// Records the addresses it is asked to open and opens nothing.
class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenURL(std::string_view url) override;

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }

protected:
    // What a real opener does with an address that passed the checks.
    virtual bool Launch(const std::string& /*url*/) { return true; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace device
