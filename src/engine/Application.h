#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, LinuxEditor };

// Facts about the running application and the device, as the engine reports
// them. The values are read from the system at world creation; tests and the
// app may override them.
class Application {
public:
    static const std::string& version();
    static void set_version(std::string v);
    static const std::string& identifier();
    static void set_identifier(std::string id);
    static RuntimePlatform platform();
    static void set_platform(RuntimePlatform p);
    static bool isEditor();
    static bool isDebugBuild();
    static void set_isDebugBuild(bool debug);
    // Writable folder for the app's own files: $XDG_DATA_HOME/<identifier>,
    // or ~/.local/share/<identifier>. Created on first read.
    static const std::string& persistentDataPath();
    static void set_persistentDataPath(std::string path);
    // Read-only resources shipped with the app (the assets folder).
    static const std::string& dataPath();
    static void set_dataPath(std::string path);

    static int targetFrameRate();
    static void set_targetFrameRate(int fps);

    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // Whether the app has the input focus; follows World::SetApplicationFocus.
    static bool isFocused();
    static void set_isFocused(bool focused);

    static void Reset();
};

class SystemInfo {
public:
    static const std::string& operatingSystem();
    static void set_operatingSystem(std::string os);
    static const std::string& deviceModel();
    static void set_deviceModel(std::string model);
    static const std::string& deviceName();
    static void set_deviceName(std::string name);
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static void SetResolution(int width, int height);
    static int sleepTimeout();
    static void set_sleepTimeout(int timeout);
    static float dpi();
};

}  // namespace engine
