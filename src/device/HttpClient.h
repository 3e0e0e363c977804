#pragma once

#include <cstddef>
#include <string>

namespace device {

class HttpRequest;

// The transfer engine behind HttpRequest. libcurl's multi handle runs on a
// network thread of its own (started with the first send, ending at process
// exit): connecting, TLS and reading answers happen there. The main thread
// only hands requests over and, at the start of every frame (a World
// FrameStart ticker, registered on the first send in each world), fills in
// the requests whose transfers finished, in the order they finished. The API
// below is for the main thread only.
//
// Settings (process state, reset to their defaults with each new world):
// - the CA bundle that HTTPS peers are verified against: compiled-in default
//   the system bundle, overridden at start by the environment variable
//   CLIENT_CA_BUNDLE or by SetCaBundle (tests trust the loopback server's CA).
class HttpClient {
public:
    static void SetCaBundle(std::string path);
    static const std::string& caBundle();

    // Completes the requests whose transfers finished (never waits). The
    // frame loop calls it; drivers without a world (benchmarks) may call it too.
    static void Poll();
    // Requests sent and not yet completed on the main thread.
    static std::size_t activeTransfers();
    // Of those, the ones with a time-out of their own (a long poll has none).
    static std::size_t activeTransfersWithTimeOut();

private:
    friend class HttpRequest;
    static void Start(HttpRequest* request);
    static void Cancel(HttpRequest* request, const char* reason);
};

}  // namespace device
