/*
 * Runs one test of the current executable in a second process and exchanges text lines with it
 * over two pipes. Tell writes to the peer's standard input, where a background thread collects
 * lines for Heard. Say prints prefixed lines, which the parent's reader thread picks out of the
 * other output for Said. Received lines are kept and not consumed, so both queries stay true once
 * a matching line has arrived.
 */
#include "support/PeerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "support/ChildProcess.h"

namespace testsupport {

namespace {

constexpr const char* kPrefix = "PEER ";

// What the peer has been told, read from its input on a thread of its own so
// that a road never blocks on it.
struct Inbox {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::once_flag started;
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

void ReadInbox() {
    std::string line;
    while (std::getline(std::cin, line)) {
        // Locked only after getline returns; holding the mutex while waiting for input would block
        // Heard.
        std::lock_guard<std::mutex> lock(TheInbox().mutex);
        TheInbox().lines.push_back(line);
    }
}

}  // namespace

PeerProcess::PeerProcess(const std::string& testName,
                         const std::map<std::string, std::string>& env) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        throw std::runtime_error("no pipes for the peer process");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // The peer drops its copies of the parent's ends; with a write end of its own input open, it
    // would never see end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<std::string> variables = EnvironmentWith(env, {"GTEST_FILTER"});
    // These pointers refer into the strings of variables, which must stay unchanged until the
    // spawn call returns.
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {program.data(), filter.data(), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // The parent must give up its copy of this write end, or read() would never report end of file
    // and joining the reader would hang.
    close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("the peer process did not start");
    }
    // Started last, once fromPeer_ is set: a throw after this point would destroy a joinable
    // thread and terminate the program.
    reader_ = std::thread([this] { ReadOutput(); });
}

PeerProcess::~PeerProcess() {
    if (toPeer_ >= 0)
        close(toPeer_);
    if (Running()) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // The reader ends when the output pipe closes, so it is joined after the peer has gone and
    // before its descriptor is closed.
    if (reader_.joinable())
        reader_.join();
    if (fromPeer_ >= 0)
        close(fromPeer_);
}

void PeerProcess::ReadOutput() {
    char buffer[4096];
    std::string pending;
    for (;;) {
        const ssize_t n = read(fromPeer_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        // Keeps an unfinished line between reads: "PEER rea" followed by "dy\n" yields "ready". A
        // last line without a newline reaches output_ but not said_.
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind(kPrefix, 0) == 0)
                said_.push_back(line.substr(std::string(kPrefix).size()));
        }
    }
}

bool PeerProcess::Said(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(said_.begin(), said_.end(), text) != said_.end();
}

void PeerProcess::Tell(const std::string& text) {
    const std::string line = text + "\n";
    if (write(toPeer_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the peer process does not listen any more");
}

bool PeerProcess::Running() {
    // Once reaped, the peer must not be waited for again, so the stored status answers later
    // calls.
    if (pid_ < 0 || exitStatus_ >= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    // Follows the shell convention: exit code 3 gives 3, death by SIGTERM (15) gives 143.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::string PeerProcess::Output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

void PeerProcess::Say(const std::string& text) {
    std::printf("%s%s\n", kPrefix, text.c_str());
    // Output to a pipe is buffered in blocks, so without the flush the line could sit unseen while
    // the parent waits for it.
    std::fflush(stdout);
}

bool PeerProcess::Heard(const std::string& text) {
    Inbox& inbox = TheInbox();
    // The first call starts the reading and may return false before a waiting line is collected,
    // so callers need to poll. The thread is detached because getline can block indefinitely.
    std::call_once(inbox.started, [] { std::thread(ReadInbox).detach(); });
    std::lock_guard<std::mutex> lock(inbox.mutex);
    return std::find(inbox.lines.begin(), inbox.lines.end(), text) != inbox.lines.end();
}

}  // namespace testsupport
