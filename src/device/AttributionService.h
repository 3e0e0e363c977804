#pragma once

#include <memory>
#include <string>

namespace device {

// The attribution service: parameterless events named by a token that the
// service's configuration for this app defines.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(const std::string& token) = 0;

    // A fresh world's implementation: the desktop one, recording in memory.
    static std::shared_ptr<AttributionService> CreateDefault();
};

}  // namespace device
