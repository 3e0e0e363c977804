#pragma once

#include <string>

#include "device/CallSink.h"

namespace device {

// Appends each call as one line of JSON to a file, with the wall-clock time
// it was written ("at", UTC). A write that fails is reported once as an
// engine error line, and again only after a write has succeeded; the remote
// log's forwarder guards itself against that line coming back to it.
class JsonLinesFile : public CallSink {
public:
    explicit JsonLinesFile(std::string path);
    void Write(const nlohmann::json& call) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool failing_ = false;
};

}  // namespace device
