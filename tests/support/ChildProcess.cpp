/*
 * Starts a program with posix_spawn, its output sent to a file, and polls for its end. The pid and
 * the ended flag steer the rest: a failed start leaves the pid at -1, and the flag turns true once
 * WaitForExit has reaped the child. Signal and the destructor check both, since a reaped pid may
 * already belong to another process.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

extern char** environ;

namespace testsupport {

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& set,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Names in set are dropped here and added below, so the inherited value never stands
        // beside the new one; a name in both lists ends up set.
        if (set.count(name) == 0 && std::find(unset.begin(), unset.end(), name) == unset.end())
            variables.push_back(entry);
    }
    for (const auto& [name, value] : set)
        variables.push_back(name + "=" + value);
    return variables;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment,
                           const std::string& consoleFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, consoleFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order, so stdout is already the file here, and both streams share one
    // offset instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, which must not grow after this loop.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the killed child so that no zombie stays behind.
        waitpid(pid_, &status, 0);
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !ended_)
        kill(pid_, signal);
}

bool ChildProcess::WaitForExit(double maxRealSeconds) {
    if (pid_ <= 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!ended_) {
        int status = 0;
        rusage usage{};
        // WNOHANG makes this return 0 while the child runs; wait4 also gives this child's own
        // resource usage.
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) {
            ended_ = true;
            peakResidentKilobytes_ = usage.ru_maxrss;
            if (WIFEXITED(status))
                exitCode_ = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                termSignal_ = WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testsupport
