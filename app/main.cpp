// The client's executable: builds the scene and runs the frame loop on the
// wall clock until the client quits or the time given has passed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "DesktopServices.h"
#include "Scene.h"
#include "core/AppManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

struct Options {
    double seconds = 3.0;
};

void PrintUsage() {
    std::puts(
        "usage: quizclient [--seconds N]\n"
        "  --seconds N   run N seconds of frames, then quit (default 3; 0 runs until quit)");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
            PrintUsage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    engine::World world(std::make_unique<engine::WallClock>());
    engine::Application::set_targetFrameRate(60);
    InstallDesktopServices();
    AppManager::OnAppReadyToStart += [] { engine::Debug::Log("quizclient: ready to start"); };
    BuildScene(world);

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto nextFrame = start;
    while (!engine::Application::quitRequested()) {
        world.Step();
        const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        nextFrame += std::chrono::microseconds(1000000 / fps);
        std::this_thread::sleep_until(nextFrame);
        if (options.seconds > 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= options.seconds)
            break;
    }
    const long long frames = engine::Time::frameCount();
    const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
    world.Quit();
    std::printf("quizclient: ran %lld frames in %.2f s (%.1f fps), quit cleanly\n", frames, elapsed,
                frames / (elapsed > 0 ? elapsed : 1));
    return 0;
}
