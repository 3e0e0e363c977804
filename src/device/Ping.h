#pragma once

#include <memory>
#include <string>

namespace device {

// A reachability probe: one timed TCP connect to an address, made on a thread
// of its own so that the frame loop never waits for the network. A host that
// answers the connect, accepting it or refusing it, has replied; a host that
// stays silent until the time-out, or a name that does not resolve, has not.
//
// The target is "host:port" (an IPv6 literal in brackets: "[::1]:53"). The
// default target is the loopback address: the machines this runs on may reach
// nothing else, and the app sets the address it wants to probe.
class Ping {
public:
    static constexpr int kNoReply = -1;

    explicit Ping(const std::string& address = defaultAddress());
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    // Does not wait: a connect still under way finishes on its own thread.
    ~Ping();

    const std::string& address() const { return address_; }
    bool isDone() const;
    // The connect's round trip in milliseconds once done, kNoReply while it
    // runs or when the host did not reply.
    int time() const;

    static const std::string& defaultAddress();
    static void set_defaultAddress(std::string address);
    static double timeoutSeconds();
    static void set_timeoutSeconds(double seconds);

    struct State;

private:
    std::string address_;
    std::shared_ptr<State> state_;
};

}  // namespace device
