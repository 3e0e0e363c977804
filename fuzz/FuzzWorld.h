#pragma once
// A fresh process state per input for the targets that need the app's
// managers: each input gets a new World (which resets every static of the
// client), stores held in memory, a quiet log and a signed-in player. Nothing
// reaches the disk or the network: requests a handler starts are withdrawn
// when the world goes, before they could be answered.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "QuietLog.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/PreferenceStore.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/StaticState.h"
#include "engine/World.h"

namespace fuzzsupport {

class MemorySaveGameStore : public device::SaveGameStore {
public:
    bool Exists(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    std::optional<std::string> Load(std::string_view key) const override {
        auto found = values_.find(std::string(key));
        if (found == values_.end())
            return std::nullopt;
        return found->second;
    }
    bool Save(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
        return true;
    }
    std::optional<std::string> LoadProtected(std::string_view key) const override { return Load(key); }
    bool SaveProtected(std::string_view key, std::string_view value) override {
        return Save(key, value);
    }
    bool Delete(std::string_view key) override { return values_.erase(std::string(key)) > 0; }
    const std::string& lastError() const override { return error_; }

private:
    std::map<std::string, std::string> values_;
    std::string error_;
};

class MemoryPreferenceStore : public device::PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        auto found = ints_.find(std::string(key));
        return found == ints_.end() ? defaultValue : found->second;
    }
    void SetInt(std::string_view key, int value) override {
        strings_.erase(std::string(key));
        ints_[std::string(key)] = value;
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        auto found = strings_.find(std::string(key));
        return found == strings_.end() ? std::string(defaultValue) : found->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        ints_.erase(std::string(key));
        strings_[std::string(key)] = std::string(value);
    }
    bool HasKey(std::string_view key) const override {
        return ints_.count(std::string(key)) > 0 || strings_.count(std::string(key)) > 0;
    }
    void DeleteKey(std::string_view key) override {
        ints_.erase(std::string(key));
        strings_.erase(std::string(key));
    }
    void DeleteAll() override {
        ints_.clear();
        strings_.clear();
    }
    bool Save() override { return true; }

private:
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

// One folder per fuzzing process for what the platform insists on keeping
// in files (the consent file, the preference database). It lives in memory
// (/dev/shm) where the machine has it, so that no input waits on a disk's
// sync, and goes when the process ends.
inline const std::string& DataFolder() {
    // Never destroyed: the removal at exit still needs the name.
    static const std::string* folder = [] {
        std::error_code ignored;
        const bool inMemory = std::filesystem::is_directory("/dev/shm", ignored) &&
                              access("/dev/shm", W_OK) == 0;
        std::string pattern = inMemory ? "/dev/shm/quizclient-fuzz-XXXXXX"
                                       : "/tmp/quizclient-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return new std::string("/tmp");
        std::atexit([] {
            std::error_code kept;
            std::filesystem::remove_all(DataFolder(), kept);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

struct FuzzWorld {
    std::unique_ptr<engine::World> world;
    MemorySaveGameStore* saveGames = nullptr;

    explicit FuzzWorld(bool sessionRunning) {
        world = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>());
        // A world starts with the log on: every input turns it off again.
        QuietLog();
        engine::Application::set_persistentDataPath(DataFolder());
        auto saves = std::make_shared<MemorySaveGameStore>();
        saveGames = saves.get();
        device::Services::Set<device::SaveGameStore>(saves);
        device::Services::Set<device::PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        UserManager::set_PlayerData(player);
        AppManager::UserSessionIsRunning = sessionRunning;
    }
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // The statics an input filled (the pool, the stores in the service slots)
    // go with its world, not with the next input's: an input that ends with
    // more allocations than it freed makes the fuzzer run it again looking
    // for a leak, which costs more than the input itself.
    ~FuzzWorld() {
        world.reset();
        engine::StaticState::ResetAll();
    }
};

}  // namespace fuzzsupport
