#pragma once

#include <string>
#include <vector>

#include "device/ShareSheet.h"

namespace device {

// Records what it is asked to share and shares nothing.
class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string text;
        std::string subject;
    };

    void ShareText(const std::string& text, const std::string& subject) override {
        shared_.push_back({text, subject});
    }
    const std::vector<Shared>& shared() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

}  // namespace device
