// The local game server as a program: serves the game's API on loopback
// over HTTPS until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "localserver/GameServer.h"
#include "localserver/LoopbackCertificate.h"
#include "localserver/SeedData.h"

namespace {

struct Options {
    int port = 0;
    std::string seedFolder = localserver::SeedData::DefaultFolder();
    std::string caOut;
};

void PrintUsage() {
    std::cout << "usage: localserver [--port N] [--seed DIR] [--ca-out FILE]\n"
                 "  --port N       port on 127.0.0.1 (0, the default: a free one)\n"
                 "  --seed DIR     folder of the seed JSON files\n"
                 "  --ca-out FILE  write the CA certificate clients must trust to FILE\n";
}

// False when the arguments are not understood.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--port" && hasValue) {
            try {
                options.port = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
            if (options.port < 0 || options.port > 65535)
                return false;
        } else if (argument == "--seed" && hasValue) {
            options.seedFolder = argv[++i];
        } else if (argument == "--ca-out" && hasValue) {
            options.caOut = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

bool WriteCa(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << localserver::LoopbackCertificate::Shared().caPem();
    out.close();
    return static_cast<bool>(out) && chmod(path.c_str(), 0644) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        localserver::GameServer server(localserver::SeedData::Load(options.seedFolder), true);
        server.log().SetKeeping(false);
        if (!server.Start(options.port)) {
            std::cerr << "localserver: cannot listen on 127.0.0.1:" << options.port << "\n";
            return 1;
        }
        if (!options.caOut.empty() && !WriteCa(options.caOut)) {
            std::cerr << "localserver: cannot write " << options.caOut << "\n";
            return 1;
        }
        std::cout << "localserver listening on " << server.baseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cout << "localserver stopping" << std::endl;
        server.Stop();
    } catch (const std::exception& fault) {
        std::cerr << "localserver: " << fault.what() << "\n";
        return 1;
    }
    return 0;
}
