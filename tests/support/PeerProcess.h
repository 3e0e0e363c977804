#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A second player on another process: this very test program run again for
// one test only, with variables of its own added to its environment (one
// World per process, so a second client needs a process of its own). The two
// sides speak in lines: the peer writes "PEER <text>" on its output (Say) and
// reads what it is told from its input (Heard).
class PeerProcess {
public:
    PeerProcess(const std::string& testName, const std::map<std::string, std::string>& env);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Whether the peer has said this (so far).
    bool Said(const std::string& text) const;
    // Sends one line to the peer.
    void Tell(const std::string& text);
    // Still running; once it has ended, its exit status.
    bool Running();
    int exitStatus() const { return exitStatus_; }
    // Everything it wrote, for failure messages.
    std::string Output() const;

    // ---- the peer's side --------------------------------------------------
    static void Say(const std::string& text);
    // Whether the other side has told this peer the line (so far).
    static bool Heard(const std::string& text);

private:
    void ReadOutput();

    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    int exitStatus_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::string output_;
    std::vector<std::string> said_;
};

}  // namespace testsupport
