#include "device/Ping.h"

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
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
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

bool WaitDone(const device::Ping& ping) {
    for (int i = 0; i < 5000 && !ping.isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ping.isDone();
}

class PingTest : public testsupport::WorldTest {};

TEST_F(PingTest, ListeningHostRepliesWithItsConnectTime) {
    LoopbackListener listener;
    device::Ping ping("127.0.0.1:" + std::to_string(listener.port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 1000);
}

TEST_F(PingTest, RefusingHostHasRepliedToo) {
    int closedPort = 0;
    {
        LoopbackListener gone;
        closedPort = gone.port();
    }
    device::Ping ping("127.0.0.1:" + std::to_string(closedPort));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

TEST_F(PingTest, AddressWithoutPortIsNoReply) {
    device::Ping ping("127.0.0.1");
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_EQ(ping.time(), device::Ping::kNoReply);
}

TEST_F(PingTest, DefaultTargetIsLoopbackAndConfigurable) {
    EXPECT_EQ(device::Ping().address(), "127.0.0.1:53");
    LoopbackListener listener;
    device::Ping::set_defaultAddress("127.0.0.1:" + std::to_string(listener.port()));
    device::Ping ping;
    EXPECT_EQ(ping.address(), "127.0.0.1:" + std::to_string(listener.port()));
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

}  // namespace
