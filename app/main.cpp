// The client's executable: builds the scene and runs the frame loop on the
// wall clock until the client quits or the time given has passed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "DesktopServices.h"
#include "Scene.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/QuitSignals.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "toolkit/DesktopWindow.h"
#include "toolkit/SceneSnapshot.h"

namespace {

// Command-line arguments become an Options value, which main reads through the whole run. Setup
// follows a fixed order: parse, install signal handling, create the world, redirect the log, check
// the server address, and only then build the scene and perhaps open a window. Each pass of the
// loop steps the world once and sleeps to a deadline. Screenshots are taken after the loop, while
// window and world still exist. The exit status is 2 for a refused start, 1 for a failed
// screenshot and 0 otherwise.
struct Options {
    double seconds = -1;  // unset: 3 headless, until the window closes with one
    bool headless = false;
    std::string screenshot;
    std::string windowScreenshot;
};

// The full log of a run, in the data folder; the run before keeps its own.
constexpr const char* kLogFile = "quizclient.log";
constexpr const char* kPreviousLogFile = "quizclient.previous.log";

void PrintUsage() {
    std::printf(
        "usage: quizclient [--seconds N] [--headless] [--screenshot FILE]\n"
        "                  [--window-screenshot FILE]\n"
        "  --seconds N   run N seconds of frames, then quit (default 3 headless, until the\n"
        "                window is closed with a display; 0 runs until quit)\n"
        "  --headless    no window even when a display is there\n"
        "  --screenshot FILE          at the end, draw the scene to a PNG file\n"
        "  --window-screenshot FILE   at the end, save what the window shows as a PNG file\n"
        "Escape is the phone's back key; Ctrl-C quits as closing the window does.\n"
        "The console shows warnings and errors; the full log of a run is in the data\n"
        "folder, ${XDG_DATA_HOME:-~/.local/share}/quizclient/%s (the run before: %s).\n",
        kLogFile, kPreviousLogFile);
}

// Every line of the engine log to the log file, only warnings and errors to
// the console.
void OpenLogFile() {
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    std::error_code ignored;
    // The move must come before the new log is opened, or the last run's log would be lost. An
    // error is ignored because a first run has no file to move.
    std::filesystem::rename(folder / kLogFile, folder / kPreviousLogFile, ignored);
    // The console is narrowed only once the file is accepted, so on failure the full log still has
    // somewhere to go.
    if (engine::Debug::SetLogFile((folder / kLogFile).string())) {
        engine::Debug::SetConsoleLevel(engine::Debug::ConsoleLevel::WarningsAndErrors);
        return;
    }
    engine::Debug::LogWarning("quizclient: cannot write the log file " +
                              (folder / kLogFile).string() + "; the console shows the whole log");
}

// An option that needs a value but comes last fails its i + 1 < argc test and ends in the
// unknown-argument branch, so a bare "--seconds" returns false.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--window-screenshot" && i + 1 < argc) {
            options.windowScreenshot = argv[++i];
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

    engine::QuitSignals::Install();
    engine::World world(std::make_unique<engine::WallClock>());
    OpenLogFile();
    if (const std::string error = ApiManager::AddressSettingsError(); !error.empty()) {
        std::fprintf(stderr, "quizclient: %s; not starting\n", error.c_str());
        return 2;
    }
    engine::Application::set_targetFrameRate(60);
    InstallDesktopServices();
    // Subscribed before the scene is built, so the event is also heard if building raises it.
    AppManager::OnAppReadyToStart += [] { engine::Debug::Log("quizclient: ready to start"); };
    BuildScene(world);
    auto window = options.headless ? nullptr : toolkit::DesktopWindow::OpenIfDisplay(world);
    // Decided only after the window attempt: a negative value becomes 0 (no limit) with a window
    // and 3 without one, whether through --headless or for lack of a display.
    if (options.seconds < 0) options.seconds = window ? 0 : 3;

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto nextFrame = start;
    while (!engine::Application::quitRequested()) {
        // Ctrl-C or SIGTERM: the same quit as closing the window.
        if (engine::QuitSignals::Received()) {
            engine::Debug::Log("quizclient: quit signal received");
            engine::Application::Quit();
            break;
        }
        world.Step();
        // Read anew each frame, since the target can change while running; zero or less falls back
        // to 60, which also keeps the division below valid.
        const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        // The deadline advances from the previous deadline, not from now, so small oversleeps do
        // not add up. At 60 fps it moves 16666 microseconds; after a slow frame the sleep returns
        // at once until the loop has caught up.
        nextFrame += std::chrono::microseconds(1000000 / fps);
        std::this_thread::sleep_until(nextFrame);
        // Tested after the step, so even a tiny limit runs one frame.
        if (options.seconds > 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= options.seconds)
            break;
    }
    // Frames and time are taken before the screenshots and shutdown, so the reported rate covers
    // the loop alone.
    const long long frames = engine::Time::frameCount();
    const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
    int status = 0;
    if (!options.screenshot.empty() && !toolkit::SceneSnapshot::SavePng(options.screenshot))
        status = 1;
    const std::string& windowShot = options.windowScreenshot;
    // The window test comes first because the pointer is null when headless.
    if (!windowShot.empty() && !(window && window->SaveShownFrame(windowShot))) {
        std::fprintf(stderr, "quizclient: no window to save a screenshot of\n");
        status = 1;
    }
    window.reset();
    world.Quit();
    char summary[128];
    std::snprintf(summary, sizeof summary, "quizclient: ran %lld frames in %.2f s (%.1f fps), quit cleanly",
                  frames, elapsed, frames / (elapsed > 0 ? elapsed : 1));
    engine::Debug::Log(summary);
    // Follows the summary, so that line is logged while the file is still set.
    engine::Debug::SetLogFile({});
    return status;
}
