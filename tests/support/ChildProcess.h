#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// This process's environment with some variables set and some taken away,
// as "NAME=value" entries for a process to start.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& set,
                                         const std::vector<std::string>& unset = {});

// Another program run by a test (the client's own executable), its console
// (output and errors together) written to a file.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& consoleFile);
    // Ends the program with SIGKILL when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void Signal(int signal);
    // Waits until it has ended, at most this long in real time; false when it still runs.
    bool WaitForExit(double maxRealSeconds);
    // Once ended: its exit code, or -1 when a signal ended it (then termSignal).
    int exitCode() const { return exitCode_; }
    int termSignal() const { return termSignal_; }
    // Once ended: the most memory it held resident at once, in kilobytes.
    long peakResidentKilobytes() const { return peakResidentKilobytes_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    int termSignal_ = 0;
    long peakResidentKilobytes_ = 0;
};

}  // namespace testsupport
