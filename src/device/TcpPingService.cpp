/*
 * Measures how long a host takes to answer a TCP connect. Start gives a detached thread the
 * address and a shared state object and returns that object at once. The thread splits the
 * address, resolves the name, times one connect and stores the outcome, while the caller polls the
 * object. The name lookup counts neither toward the measured time nor toward the time-out.
 */
#include "device/TcpPingService.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace device {

namespace {

// Written by the probing thread, read on the main thread.
class TcpProbe : public PingService::Probe {
public:
    bool isDone() const override { return done; }
    int time() const override { return done ? milliseconds.load() : PingService::kNoReply; }

    // Set after milliseconds. With the default ordering of atomics, a reader that sees true here
    // also sees the final time.
    std::atomic<bool> done{false};
    std::atomic<int> milliseconds{PingService::kNoReply};
};

struct HostAndPort {
    std::string host;
    std::string port;
};

// "host:port" or "[v6]:port"; false when either part is missing.
bool SplitAddress(const std::string& address, HostAndPort& out) {
    // The last colon is the separator, because an IPv6 literal has colons of its own: "[::1]:53"
    // gives host "::1" and port "53".
    std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon + 1 >= address.size())
        return false;
    std::string host = address.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty())
        return false;
    out = {host, address.substr(colon + 1)};
    return true;
}

// Connects without blocking beyond the time-out; true when the host answered
// (connected or refused).
bool HostReplies(const addrinfo& target, int timeoutMs) {
    int fd = socket(target.ai_family, target.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                    target.ai_protocol);
    if (fd < 0)
        return false;
    bool replied = false;
    if (connect(fd, target.ai_addr, target.ai_addrlen) == 0) {
        replied = true;
    } else if (errno == ECONNREFUSED) {
        replied = true;
    } else if (errno == EINPROGRESS) {
        // The connect goes on in the background, and the socket becomes writable when it succeeds
        // or fails. A poll result of 0 is the time-out and -1 an error; both count as no reply.
        pollfd watch{fd, POLLOUT, 0};
        if (poll(&watch, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            // Writable does not yet mean connected; SO_ERROR holds the real outcome of the
            // connect.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            replied = error == 0 || error == ECONNREFUSED;
        }
    }
    close(fd);
    return replied;
}

void ProbeAddress(const std::string& address, int timeoutMs,
                  const std::shared_ptr<TcpProbe>& state) {
    HostAndPort parts;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (SplitAddress(address, parts) &&
        getaddrinfo(parts.host.c_str(), parts.port.c_str(), &hints, &found) == 0 && found) {
        // Started after the lookup, so a slow name server does not lengthen the ping. Only the
        // first resolved address is tried.
        const auto start = std::chrono::steady_clock::now();
        if (HostReplies(*found, timeoutMs)) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            state->milliseconds = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        }
    }
    if (found)
        freeaddrinfo(found);
    // Set on every path, failed ones included, or the caller would poll without end.
    state->done = true;
}

}  // namespace

std::shared_ptr<PingService::Probe> TcpPingService::Start(const std::string& address) {
    auto probe = std::make_shared<TcpProbe>();
    // poll takes milliseconds: the default of 4.0 seconds becomes 4000.
    const int timeoutMs = static_cast<int>(timeoutSeconds_ * 1000.0);
    // Detached: a probe still connecting when nobody waits for it any more
    // finishes on its own and lets its state go.
    std::thread(ProbeAddress, address, timeoutMs, probe).detach();
    return probe;
}

std::shared_ptr<PingService> PingService::CreateDefault() {
    return std::make_shared<TcpPingService>();
}

}  // namespace device
