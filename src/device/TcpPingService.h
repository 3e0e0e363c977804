#pragma once

#include "device/PingService.h"

namespace device {

// Pings by one timed TCP connect, made on a thread of its own so that the
// frame loop never waits for the network. A host that answers the connect,
// accepting or refusing it, has replied; one that stays silent until the
// time-out, or a name that does not resolve, has not. The address is
// "host:port", an IPv6 literal in brackets ("[::1]:53").
class TcpPingService : public PingService {
public:
    explicit TcpPingService(double timeoutSeconds = 4.0) : timeoutSeconds_(timeoutSeconds) {}
    std::shared_ptr<Probe> Start(const std::string& address) override;

private:
    double timeoutSeconds_;
};

}  // namespace device
