#include "engine/QuitSignals.h"

#include <signal.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signal) {
    if (received != 0) {
        // The client did not get round to quitting: the person means it.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    received = 1;
}

}  // namespace

void QuitSignals::Install() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits carry on; the frame loop looks at the flag each frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::Received() { return received != 0; }

}  // namespace engine
