/*
 * Times how long a host takes to answer a TCP connection attempt, on a detached thread for each
 * Ping. The constructor reads the time-out on the calling thread and passes it along by value.
 * Thread and Ping share a State, which lives until both have let go, so a Ping can be destroyed
 * while its probe runs. The thread stores the time before it sets done, and time() reads them in
 * the opposite order.
 */
#include "device/Ping.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/StaticState.h"

namespace device {

struct Ping::State {
    std::atomic<bool> done{false};
    std::atomic<int> milliseconds{kNoReply};
};

namespace {

constexpr const char* kLoopbackTarget = "127.0.0.1:53";
constexpr double kDefaultTimeoutSeconds = 4.0;

std::string& DefaultAddressSetting() {
    static std::string address = kLoopbackTarget;
    return address;
}
double& TimeoutSetting() {
    static double seconds = kDefaultTimeoutSeconds;
    return seconds;
}
const engine::StaticReset resetSettings{[] {
    DefaultAddressSetting() = kLoopbackTarget;
    TimeoutSetting() = kDefaultTimeoutSeconds;
}};

struct HostAndPort {
    std::string host;
    std::string port;
};

// "host:port" or "[v6]:port"; false when either part is missing.
bool SplitAddress(const std::string& address, HostAndPort& out) {
    // The last colon separates the port: "[::1]:53" gives "[::1]" and "53", and the brackets are
    // then dropped to leave "::1". An IPv6 address needs them, as a bare "::1" would split into
    // ":" and "1".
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
        // A refusal also proves that the host is there, so it counts as a reply.
        replied = true;
    } else if (errno == EINPROGRESS) {
        pollfd watch{fd, POLLOUT, 0};
        if (poll(&watch, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            // POLLOUT says that the attempt ended, not how; SO_ERROR tells a connection or refusal
            // from, say, an unreachable host.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            replied = error == 0 || error == ECONNREFUSED;
        }
    }
    close(fd);
    return replied;
}

void Probe(const std::string& address, int timeoutMs, const std::shared_ptr<Ping::State>& state) {
    HostAndPort parts;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (SplitAddress(address, parts) &&
        getaddrinfo(parts.host.c_str(), parts.port.c_str(), &hints, &found) == 0 && found) {
        // The clock starts after the name lookup, so neither the measured time nor the time-out
        // covers it. The first address found is the one tried.
        const auto start = std::chrono::steady_clock::now();
        if (HostReplies(*found, timeoutMs)) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            state->milliseconds = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        }
    }
    if (found)
        freeaddrinfo(found);
    // Reached on failure too, with milliseconds still at kNoReply, so a caller polling isDone()
    // does not wait forever on a bad address.
    state->done = true;
}

}  // namespace

Ping::Ping(const std::string& address) : address_(address), state_(std::make_shared<State>()) {
    const int timeoutMs = static_cast<int>(TimeoutSetting() * 1000.0);
    // std::thread copies its arguments, so the references Probe takes refer to the thread's own
    // copies, not to members of this Ping.
    std::thread(Probe, address_, timeoutMs, state_).detach();
}

Ping::~Ping() = default;

bool Ping::isDone() const {
    return state_->done;
}

int Ping::time() const {
    return state_->done ? state_->milliseconds.load() : kNoReply;
}

const std::string& Ping::defaultAddress() {
    return DefaultAddressSetting();
}
void Ping::set_defaultAddress(std::string address) {
    DefaultAddressSetting() = std::move(address);
}
double Ping::timeoutSeconds() {
    return TimeoutSetting();
}
void Ping::set_timeoutSeconds(double seconds) {
    TimeoutSetting() = seconds;
}

}  // namespace device
