#pragma once

#include <memory>
#include <string>

namespace device {

// The network ping: probes of an address, each reporting when it is done and
// the reply time. The desktop implementation (TcpPingService) times a TCP
// connect; tests may install a scripted one.
class PingService {
public:
    static constexpr int kNoReply = -1;

    // One probe under way.
    class Probe {
    public:
        virtual ~Probe() = default;
        virtual bool isDone() const = 0;
        // Milliseconds once done; kNoReply while it runs or when no reply came.
        virtual int time() const = 0;
    };

    virtual ~PingService() = default;
    virtual std::shared_ptr<Probe> Start(const std::string& address) = 0;

    // The address the app probes, "host:port". The loopback address unless
    // set: the machines this runs on may reach nothing else.
    const std::string& targetAddress() const { return targetAddress_; }
    void set_targetAddress(std::string address) { targetAddress_ = std::move(address); }

    static std::shared_ptr<PingService> CreateDefault();

private:
    std::string targetAddress_ = "127.0.0.1:53";
};

}  // namespace device
