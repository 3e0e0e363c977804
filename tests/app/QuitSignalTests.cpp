// The client's own executable against the test's game server: Ctrl-C and
// SIGTERM quit as closing the window does, the console keeps to warnings and
// errors, and the full log lies in the data folder.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppSceneFixture.h"
#include "device/SqlitePreferenceStore.h"
#include "game/GameManager.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HoldsAfter(const std::string& text, const std::string& marker, const std::string& wanted) {
    const std::size_t at = text.find(marker);
    return at != std::string::npos && text.find(wanted, at) != std::string::npos;
}

// Polls a file the other process writes until it holds the text (after the
// marker, when one is given).
bool WaitForText(const fs::path& file, const std::string& text, double maxRealSeconds,
                 const std::string& marker = {}) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!HoldsAfter(ReadAll(file), marker, text)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool WaitForFile(const fs::path& file, double maxRealSeconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class QuitSignalTest : public AppSceneFixture {
protected:
    // A machine on which this player has signed up: the client's data and
    // key folders as the app left them, under a home folder of the test's own.
    void SignedUpMachine() {
        StartApp();
        SignUpThroughScreens("quit.signal@example.com");
        // The app quits, saving what it has to.
        world.Restart();
        fs::create_directories(dataFolder());
        for (const char* file : {"preferences.sqlite", "savegame.sqlite"})
            fs::copy_file(fs::path(world.dataPath()) / file, dataFolder() / file);
        const fs::path keys = fs::path(home.path()) / "config" / "quizclient" / "keys";
        fs::create_directories(keys.parent_path());
        fs::copy(fs::path(world.dataPath()) / "keys", keys, fs::copy_options::recursive);
        fs::permissions(keys, fs::perms::owner_all);
    }

    fs::path dataFolder() const { return fs::path(home.path()) / "data" / "quizclient"; }
    fs::path logFile() const { return dataFolder() / "quizclient.log"; }
    fs::path console() const { return fs::path(home.path()) / "console.txt"; }

    // The client, headless until it quits, on a machine without a sound card
    // (no audio driver chosen for it).
    std::unique_ptr<testsupport::ChildProcess> StartClient() {
        const std::vector<std::string> environment = testsupport::EnvironmentWith(
            {{"HOME", home.path()},
             {"XDG_DATA_HOME", (fs::path(home.path()) / "data").string()},
             {"XDG_CONFIG_HOME", (fs::path(home.path()) / "config").string()},
             {"CLIENT_API_URL", server.baseUrl()},
             {"CLIENT_CA_BUNDLE", localserver::GameServer::caFile()}},
            {"SDL_AUDIODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
        return std::make_unique<testsupport::ChildProcess>(
            QUIZCLIENT_PROGRAM, std::vector<std::string>{"--headless", "--seconds", "0"},
            environment, console().string());
    }

    testsupport::TempFolder home;
};

std::string StoredOngoingGame(const fs::path& file) {
    device::SqlitePreferenceStore store(file.string());
    return store.GetString(GameManager::ONGOING_GAME_KEY, "(none)");
}

// Signed in again on this machine, the client finds that the game it had in
// progress is gone and forgets it: a change the preference store keeps in
// memory until its next save. The signal's quit must save it.
TEST_F(QuitSignalTest, CtrlCAndTermQuitCleanlyAndSaveThePreferences) {
    SignedUpMachine();
    const fs::path preferences = dataFolder() / "preferences.sqlite";
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        {
            device::SqlitePreferenceStore store(preferences.string());
            store.SetString(GameManager::ONGOING_GAME_KEY, "a-game-the-server-forgot");
            ASSERT_TRUE(store.Save());
        }
        // Each run keeps the log of the one before; waiting on the log means
        // this run's log.
        const fs::path previousLog = dataFolder() / "quizclient.previous.log";
        const bool logBefore = fs::exists(logFile());
        fs::remove(previousLog);
        auto client = StartClient();
        ASSERT_TRUE(client->started());
        if (logBefore) {
            ASSERT_TRUE(WaitForFile(previousLog, 60));
        }
        ASSERT_TRUE(WaitForText(logFile(), "Game Manager :: Set Game to null", 120,
                                "HomeScreen :: TryLoadOngoingGame"))
            << ReadAll(console()) << ReadAll(logFile());
        ASSERT_EQ(StoredOngoingGame(preferences), "a-game-the-server-forgot")
            << "the change is not saved yet";

        client->Signal(signal);
        ASSERT_TRUE(client->WaitForExit(60)) << ReadAll(logFile());
        EXPECT_EQ(client->exitCode(), 0) << ReadAll(console());
        EXPECT_EQ(StoredOngoingGame(preferences), "(none)");

        // The console held warnings and errors only (here: none, and nothing
        // from the audio library on a machine without sound); the log file
        // holds the whole run.
        const std::string shown = ReadAll(console());
        EXPECT_EQ(shown.find("[Log]"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("ALSA"), std::string::npos) << shown;
        const std::string log = ReadAll(logFile());
        EXPECT_NE(log.find("[Log] quizclient: quit signal received"), std::string::npos);
        EXPECT_NE(log.find("quit cleanly"), std::string::npos) << log;
        struct stat status {};
        ASSERT_EQ(stat(logFile().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << "the log is its owner's";
    }
}

}  // namespace
