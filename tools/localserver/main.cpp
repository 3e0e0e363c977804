// The local game server as a program: serves the game's API on loopback
// over HTTPS until SIGINT or SIGTERM, keeping its world and its certificate
// authority in a data folder between runs.
#include <signal.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "localserver/GameServer.h"
#include "localserver/LoopbackCertificate.h"
#include "localserver/SeedData.h"

namespace {

// The user's data home, as the client picks its own: $XDG_DATA_HOME, else
// ~/.local/share.
std::string DefaultDataFolder() {
    // An XDG_DATA_HOME that is set but empty counts as unset, since joining it would put the
    // folder at the file system's root. With /data the result is /data/quizclient-localserver.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::string(xdg) + "/quizclient-localserver";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.local/share/quizclient-localserver";
}

// What one run is told to do. The initial values stand for flags that are not given: ParseOptions
// overwrites just the fields whose flags it meets, and main then hands settings to the GameServer.
struct Options {
    int port = 0;
    std::string seedFolder = localserver::SeedData::DefaultFolder();
    std::string caOut;
    // Designated initializers have to follow the order in which ServerSettings declares its
    // fields. Fields not named here, such as randomMatchWaitSeconds, keep that struct's own
    // defaults.
    localserver::ServerSettings settings{
        .dataFolder = DefaultDataFolder(), .keepAlive = true, .botTurnDelaySeconds = 4};
};

void PrintUsage() {
    std::cout
        << "usage: localserver [--port N] [--seed DIR] [--data DIR] [--fresh] [--ca-out FILE]\n"
           "                   [--bot-delay S] [--match-wait S] [--faults SEED [--fault-share P]]\n"
           "  --port N       port on 127.0.0.1 (0, the default: a free one)\n"
           "  --seed DIR     folder of the seed JSON files\n"
           "  --data DIR     folder the world and the certificate authority are kept in\n"
           "                 (default: $XDG_DATA_HOME/quizclient-localserver, else\n"
           "                 ~/.local/share/quizclient-localserver)\n"
           "  --fresh        start from an empty world (the authority is kept)\n"
           "  --ca-out FILE  also write the CA certificate clients must trust to FILE\n"
           "                 (it is always in the data folder as ca.pem)\n"
           "  --bot-delay S  seconds a bot takes for its turn (default 4)\n"
           "  --match-wait S seconds a random game waits for a second player before a\n"
           "                 bot takes the seat (default 20)\n"
           "  --faults SEED  fail a share of the answers (500, 503, time-outs, dropped\n"
           "                 connections, broken JSON), the same ones for the same seed,\n"
           "                 to see how a client copes\n"
           "  --fault-share P the share of answers that fail, 0 to 1 (default 0.1)\n";
}

// Takes zero up to, but not including, one day: 86399.5 passes and 86400 is refused. std::stod
// also reads "inf" and "nan"; the upper bound stops the first, and the second fails both
// comparisons. The target may already be overwritten when this returns false, so a caller has to
// give up on the options then.
bool ParseSeconds(const char* text, double& seconds) {
    try {
        seconds = std::stod(text);
    } catch (const std::exception&) {
        return false;
    }
    return seconds >= 0 && seconds < 24 * 3600;
}

// False when the arguments are not understood.
bool ParseOptions(int argc, char** argv, Options& options) {
    // Gathered apart from options so that --faults and --fault-share may come in either order.
    // They reach the settings only if --faults was given; a share alone changes nothing.
    localserver::FaultSettings faults;
    bool failing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A flag that needs a value but comes last matches no branch and ends in the final else as
        // not understood. Otherwise ++i consumes the value, so "--data --fresh" names a folder
        // "--fresh" and does not ask for an empty world.
        const bool hasValue = i + 1 < argc;
        if (argument == "--port" && hasValue) {
            try {
                options.port = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
            // std::stoi accepts any int, so 70000 parses without an exception and has to be caught
            // here.
            if (options.port < 0 || options.port > 65535)
                return false;
        } else if (argument == "--seed" && hasValue) {
            options.seedFolder = argv[++i];
        } else if (argument == "--ca-out" && hasValue) {
            options.caOut = argv[++i];
        } else if (argument == "--data" && hasValue) {
            options.settings.dataFolder = argv[++i];
        } else if (argument == "--fresh") {
            options.settings.fresh = true;
        } else if (argument == "--bot-delay" && hasValue) {
            if (!ParseSeconds(argv[++i], options.settings.botTurnDelaySeconds))
                return false;
        } else if (argument == "--match-wait" && hasValue) {
            if (!ParseSeconds(argv[++i], options.settings.randomMatchWaitSeconds))
                return false;
        } else if (argument == "--faults" && hasValue) {
            try {
                faults.seed = std::stoull(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
            failing = true;
        } else if (argument == "--fault-share" && hasValue) {
            try {
                faults.share = std::stod(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
            // Negating the whole range test also refuses NaN, which "share < 0 || share > 1" would
            // let through.
            if (!(faults.share >= 0 && faults.share <= 1))
                return false;
        } else {
            return false;
        }
    }
    if (failing)
        options.settings.faults = faults;
    return true;
}

// Closing before the test flushes the buffered text, so a full disk shows in the stream's state
// just as a failed open does. The explicit mode makes the file readable by other accounts whatever
// the umask; failing to set it counts as a failed write.
bool WriteCa(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << localserver::LoopbackCertificate::Shared().caPem();
    out.close();
    return static_cast<bool>(out) && chmod(path.c_str(), 0644) == 0;
}

}  // namespace

// Exits with 2 for arguments it does not understand, 1 when startup or running fails, and 0 after
// a stop signal.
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
    // New threads inherit this mask. Unblocked, either signal's default action would end the
    // process before server.Stop() ran. One that arrives during startup stays pending, and sigwait
    // then returns at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const std::string& dataFolder = options.settings.dataFolder;
        // Reached only through an empty --data value, as the default folder always has a name.
        if (dataFolder.empty())
            throw std::runtime_error("--data needs a folder");
        // Creates missing parents too and accepts a folder that already exists; a failure throws
        // and ends in the catch below.
        std::filesystem::create_directories(dataFolder);
        // The certificate authority is kept here, so the folder is narrowed to its owner before
        // KeepAuthorityIn gets it, even if an earlier run or the user created it with a wider
        // mode.
        chmod(dataFolder.c_str(), 0700);
        localserver::LoopbackCertificate::KeepAuthorityIn(dataFolder);
        localserver::GameServer server(localserver::SeedData::Load(options.seedFolder),
                                       options.settings);
        server.log().SetKeeping(false);
        if (!server.Start(options.port)) {
            std::cerr << "localserver: cannot listen on 127.0.0.1:" << options.port << "\n";
            return 1;
        }
        // Comes before the "listening on" line, so a script that waits for that line finds the
        // certificate file already written.
        if (!options.caOut.empty() && !WriteCa(options.caOut)) {
            std::cerr << "localserver: cannot write " << options.caOut << "\n";
            return 1;
        }
        std::cout << "localserver keeps its world in " << dataFolder << std::endl;
        std::cout << "localserver CA certificate "
                  << localserver::LoopbackCertificate::Shared().caFile() << std::endl;
        std::cout << "localserver ad reward key " << server.adRewardKeyFile() << std::endl;
        if (options.settings.faults)
            std::cout << "localserver fails " << options.settings.faults->share * 100
                      << "% of its answers (seed " << options.settings.faults->seed << ")"
                      << std::endl;
        // std::endl flushes each of these lines, so a program reading them through a pipe sees
        // them while main sits in sigwait.
        std::cout << "localserver listening on " << server.baseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cout << "localserver stopping" << std::endl;
        // Runs as ordinary code on the main thread, not inside a signal handler, so it is free to
        // lock, allocate and write files.
        server.Stop();
    } catch (const std::exception& fault) {
        std::cerr << "localserver: " << fault.what() << "\n";
        return 1;
    }
    return 0;
}
