#pragma once

#include <cstddef>
#include <string>

namespace device {

class HttpRequest;

// The transfer engine behind HttpRequest: one libcurl multi handle, polled
// without blocking at the start of every frame (a World FrameStart ticker,
// registered on the first send in each world). Main thread only.
//
// Settings (process state, reset to their defaults with each new world):
// - the CA bundle that HTTPS peers are verified against: compiled-in default
//   the system bundle, overridden at start by the environment variable
//   CLIENT_CA_BUNDLE or by SetCaBundle (tests trust the loopback server's CA).
class HttpClient {
public:
    static void SetCaBundle(std::string path);
    static const std::string& caBundle();

    // Moves every transfer on and completes the finished ones. The frame
    // loop calls it; drivers without a world (benchmarks) may call it too.
    static void Poll();
    static std::size_t activeTransfers();

private:
    friend class HttpRequest;
    static void Start(HttpRequest* request);
    static void Cancel(HttpRequest* request, const char* reason);
};

}  // namespace device
