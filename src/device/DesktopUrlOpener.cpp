#include "device/DesktopUrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/Debug.h"

namespace device {

namespace {

// The opener's full path, found on PATH now, since the child may only make
// async-signal-safe calls after fork.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::Launch(const std::string& url) {
    const std::string executable = ResolveProgram(program_);
    if (executable.empty()) {
        engine::Debug::LogError("Cannot open the address: no " + program_ + " on this system");
        return false;
    }
    std::string argument0 = program_;
    std::string argument1 = url;
    char* const argv[] = {argument0.data(), argument1.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        engine::Debug::LogError("Cannot open the address: fork failed");
        return false;
    }
    if (child == 0) {
        // The grandchild runs the opener; the child ends at once so that it
        // can be reaped here and the opener is adopted by init.
        if (::fork() == 0) {
            ::execv(executable.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace device
