#pragma once

namespace engine {

// Ctrl-C (SIGINT) and SIGTERM ask the client to quit as closing its window
// does: the handler only notes the request, and the frame loop quits at its
// next turn, so the quit phase (stores saved, services closed) runs as usual.
// A second signal while the first is pending ends the process at once.
class QuitSignals {
public:
    static void Install();
    // Whether a quit signal has arrived since Install.
    static bool Received();
};

}  // namespace engine
