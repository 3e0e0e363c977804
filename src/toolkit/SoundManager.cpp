#include "toolkit/SoundManager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "toolkit/SoundPlayer.h"
#include "toolkit/WorldService.h"

namespace toolkit {

namespace {
std::map<std::string, SoundDatabase> databases;
engine::StaticReset resetDatabases{[] { databases.clear(); }};

SoundPlayer& Player() { return WorldService<SoundPlayer>::Instance(); }
}  // namespace

void SoundManager::AddDatabase(SoundDatabase database) {
    std::string name = database.name();
    databases.insert_or_assign(std::move(name), std::move(database));
}

bool SoundManager::LoadDatabases(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Debug::LogError("Sound: cannot open " + file);
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogError("Sound: " + file + " is not a JSON object");
        return false;
    }
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::vector<SoundDatabase> loaded;
    for (const auto& [name, value] : json.items()) {
        std::string error;
        auto database = SoundDatabase::FromJson(name, value, folder, &error);
        if (!database) {
            engine::Debug::LogError("Sound: " + file + ": " + error);
            return false;
        }
        loaded.push_back(std::move(*database));
    }
    for (auto& database : loaded) AddDatabase(std::move(database));
    return true;
}

const SoundDatabase* SoundManager::FindDatabase(const std::string& name) {
    auto it = databases.find(name);
    return it != databases.end() ? &it->second : nullptr;
}

SoundControllerPtr SoundManager::Play(const std::string& database, const std::string& soundName) {
    const SoundDatabase* db = FindDatabase(database);
    const SoundEntry* entry = db != nullptr ? db->Find(soundName) : nullptr;
    if (entry == nullptr) {
        engine::Debug::LogError("Sound: no sound \"" + soundName + "\" in database \"" + database + "\"");
        return nullptr;
    }
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, entry->clipFiles.size() - 1);
    return Player().Play(entry->clipFiles[pick(random)], entry->volume, entry->loop);
}

void SoundManager::StopAll() { Player().StopAll(); }
void SoundManager::PauseAll() { Player().PauseAll(); }
void SoundManager::ResumeAll() { Player().ResumeAll(); }
std::vector<SoundControllerPtr> SoundManager::playing() { return Player().controllers(); }

}  // namespace toolkit
