/*
 * Keeps one process-wide set of facts about the app, the device and the screen, which the static
 * methods here read and write. Facts that come from the system start out empty and are looked up
 * when first read, so a value set beforehand wins and the lookup is skipped. Setting such a value
 * back to an empty string brings the lookup back. The string getters hand out references into the
 * shared state, so a later setter or Reset changes what a held reference shows.
 */
#include "engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/StaticState.h"

namespace engine {

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// A file that cannot be opened gives an empty string, which deviceModel takes as "not known".
std::string ReadLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // The key with its equals sign is 12 characters long, so the value starts at index 12.
            // For a value of "Debian" in quotes, 8 characters, the next line keeps the 6 from
            // index 1.
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return "Linux";
}

std::string DescribeOs() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine + " (" + OsReleaseName() + ")";
}

std::string DefaultDataHome() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.local/share";
}

struct AppState {
    std::string version = "1.0.0";
    std::string identifier = "quizclient";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    std::string persistentDataPath;
    std::string dataPath;
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool focused = true;
    std::string os;
    std::string model;
    std::string deviceName;
    int width = 720;
    int height = 1280;
    int sleepTimeout = Screen::SystemSetting;
};

// A local static is built on the first call, so the state is ready even when another file's static
// initialiser asks for it.
AppState& S() {
    static AppState state;
    return state;
}

StaticReset reset{[] { Application::Reset(); }};

}  // namespace

void Application::Reset() { S() = AppState{}; }

const std::string& Application::version() { return S().version; }
void Application::set_version(std::string v) { S().version = std::move(v); }
const std::string& Application::identifier() { return S().identifier; }
void Application::set_identifier(std::string id) { S().identifier = std::move(id); }
RuntimePlatform Application::platform() { return S().platform; }
void Application::set_platform(RuntimePlatform p) { S().platform = p; }
bool Application::isEditor() { return S().platform == RuntimePlatform::LinuxEditor; }
bool Application::isDebugBuild() { return S().debugBuild; }
void Application::set_isDebugBuild(bool debug) { S().debugBuild = debug; }

const std::string& Application::persistentDataPath() {
    AppState& s = S();
    // The identifier goes into the path only here. Once the path is filled, set_identifier no
    // longer moves the folder, so the identifier has to be set before the first read.
    if (s.persistentDataPath.empty()) s.persistentDataPath = DefaultDataHome() + "/" + s.identifier;
    std::error_code ec;
    // Runs on every read, so a folder deleted meanwhile, or a path given by the setter, is created
    // too. The error code form keeps a failure from throwing; the path is returned either way.
    std::filesystem::create_directories(s.persistentDataPath, ec);
    return s.persistentDataPath;
}
void Application::set_persistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }
const std::string& Application::dataPath() { return S().dataPath; }
void Application::set_dataPath(std::string path) { S().dataPath = std::move(path); }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { S().targetFrameRate = fps; }
void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }
bool Application::isFocused() { return S().focused; }
void Application::set_isFocused(bool focused) { S().focused = focused; }

const std::string& SystemInfo::operatingSystem() {
    if (S().os.empty()) S().os = DescribeOs();
    return S().os;
}
void SystemInfo::set_operatingSystem(std::string os) { S().os = std::move(os); }
const std::string& SystemInfo::deviceModel() {
    if (S().model.empty()) {
        std::string vendor = ReadLine("/sys/class/dmi/id/sys_vendor");
        std::string product = ReadLine("/sys/class/dmi/id/product_name");
        // The vendor is used only together with a product: "Acme" and "X1" give "Acme X1", a
        // product alone gives "X1", and a vendor alone gives "PC".
        S().model = product.empty() ? "PC" : (vendor.empty() ? product : vendor + " " + product);
    }
    return S().model;
}
void SystemInfo::set_deviceModel(std::string model) { S().model = std::move(model); }
const std::string& SystemInfo::deviceName() {
    if (S().deviceName.empty()) {
        char host[256] = {};
        // One byte less than the buffer is offered, so the last zero stays and the name is
        // terminated even when it is cut short.
        S().deviceName = gethostname(host, sizeof host - 1) == 0 ? host : "localhost";
    }
    return S().deviceName;
}
void SystemInfo::set_deviceName(std::string name) { S().deviceName = std::move(name); }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetResolution(int width, int height) {
    S().width = width;
    S().height = height;
}
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::set_sleepTimeout(int timeout) { S().sleepTimeout = timeout; }
float Screen::dpi() { return 320.0f; }

}  // namespace engine
