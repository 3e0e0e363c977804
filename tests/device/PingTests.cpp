/*
 * Times TCP connects to loopback addresses and checks what counts as a reply. LoopbackListener
 * supplies a port that is known to be open, or known to be closed once the listener is destroyed.
 * Start hands back a probe that finishes in the background, and WaitDone polls it before a test
 * reads its time.
 */
#include "device/TcpPingService.h"

#include "device/Services.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// A loopback port with a listener on it, closed again at the end of the test.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the system picks a free one; getsockname below reads
        // back which.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // Nothing calls accept: the kernel completes a connect from the backlog by itself.
        listen(fd_, 4);
        socklen_t length = sizeof(address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

using Probe = std::shared_ptr<device::PingService::Probe>;

bool WaitDone(const Probe& ping) {
    // Gives up after 5000 sleeps of a millisecond, so a stuck probe fails the test instead of
    // hanging it.
    for (int i = 0; i < 5000 && !ping->isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ping->isDone();
}

Probe Start(const std::string& address) {
    // The service is a temporary, destroyed on return, so the probe has to finish without it.
    return device::TcpPingService().Start(address);
}

class PingTest : public testsupport::WorldTest {};

TEST_F(PingTest, ListeningHostRepliesWithItsConnectTime) {
    LoopbackListener listener;
    Probe ping = Start("127.0.0.1:" + std::to_string(listener.port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping->time(), 0);
    EXPECT_LT(ping->time(), 1000);
}

TEST_F(PingTest, RefusingHostHasRepliedToo) {
    int closedPort = 0;
    {
        // The inner scope closes the listener, leaving a port number that was just valid and now
        // refuses connects.
        LoopbackListener gone;
        closedPort = gone.port();
    }
    Probe ping = Start("127.0.0.1:" + std::to_string(closedPort));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping->time(), 0);
}

TEST_F(PingTest, AddressWithoutPortIsNoReply) {
    Probe ping = Start("127.0.0.1");
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_EQ(ping->time(), device::PingService::kNoReply);
}

TEST_F(PingTest, TheServiceTargetsLoopbackUnlessSet) {
    device::PingService& service = device::Services::Get<device::PingService>();
    EXPECT_EQ(service.targetAddress(), "127.0.0.1:53");
    service.set_targetAddress("127.0.0.1:7");
    EXPECT_EQ(device::Services::Get<device::PingService>().targetAddress(), "127.0.0.1:7");
}

}  // namespace
