/*
 * Turns a database and sound name into a playing sound and keeps gains applied to it afterwards.
 * Play looks up the entry, picks one of its clips, hands it to the SoundPlayer with the gains
 * worked into its volume, and remembers the controller. Setting a gain later walks the remembered
 * sounds and recomputes their volume from the same factors. Databases and gains are static state
 * emptied by a StaticReset, while the controllers are kept by the player.
 */
#include "toolkit/SoundManager.h"

#include <algorithm>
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

// What each database's gain applies to: the sounds it started, at their own volume.
struct GainedSound {
    // Weak, so this list doesn't keep a finished sound alive once the player and its callers have
    // let go of it.
    std::weak_ptr<SoundController> controller;
    std::string database;
    std::string mixerGroup;  // empty: the database's gain alone
    // The entry's volume before gains. Scaling the controller's current volume instead would
    // compound the gains, and a gain of 0 could not be undone.
    float ownVolume;
};
std::map<std::string, float> databaseGains;
std::map<std::string, float> mixerGroupGains;
std::vector<GainedSound> gainedSounds;

engine::StaticReset resetDatabases{[] {
    databases.clear();
    databaseGains.clear();
    mixerGroupGains.clear();
    gainedSounds.clear();
}};

SoundPlayer& Player() {
    return WorldService<SoundPlayer>::Instance();
}
}  // namespace

void SoundManager::AddDatabase(SoundDatabase database) {
    std::string name = database.name();
    // A database of the same name is replaced whole, not merged, so entry pointers found in the
    // old one are no longer valid.
    databases.insert_or_assign(std::move(name), std::move(database));
}

bool SoundManager::LoadDatabases(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Debug::LogError("Sound: cannot open " + file);
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of a
    // throw.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogError("Sound: " + file + " is not a JSON object");
        return false;
    }
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // Databases gather here and are registered only after the last one parses, so a bad one leaves
    // the registered set as it was.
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
    for (auto& database : loaded)
        AddDatabase(std::move(database));
    return true;
}

const SoundDatabase* SoundManager::FindDatabase(const std::string& name) {
    auto it = databases.find(name);
    return it != databases.end() ? &it->second : nullptr;
}

SoundControllerPtr SoundManager::Play(const std::string& database, const std::string& soundName) {
    return Play(database, soundName, std::string());
}

SoundControllerPtr SoundManager::Play(const std::string& database, const std::string& soundName,
                                      const std::string& mixerGroup) {
    const SoundDatabase* db = FindDatabase(database);
    const SoundEntry* entry = db != nullptr ? db->Find(soundName) : nullptr;
    if (entry == nullptr) {
        engine::Debug::LogError("Sound: no sound \"" + soundName + "\" in database \"" + database +
                                "\"");
        return nullptr;
    }
    static std::mt19937 random{std::random_device{}()};
    // Both ends are included, so three clips draw an index from 0 to 2. The entry must have at
    // least one clip, which FromJson ensures for those it builds.
    std::uniform_int_distribution<std::size_t> pick(0, entry->clipFiles.size() - 1);
    // An entry volume of 0.8 with a database gain of 0.5 and a group gain of 0.5 plays at 0.2.
    const float gain = DatabaseVolume(database) * MixerGroupVolume(mixerGroup);
    SoundControllerPtr controller =
        Player().Play(entry->clipFiles[pick(random)], entry->volume * gain, entry->loop);
    if (controller) {
        // Sweeping at each new sound keeps the list from growing with sounds that are long gone.
        std::erase_if(gainedSounds, [](const GainedSound& s) { return s.controller.expired(); });
        gainedSounds.push_back({controller, database, mixerGroup, entry->volume});
    }
    return controller;
}

namespace {

// Puts the gains of a sound's database and mixer group on a playing sound.
void ApplyGains(const GainedSound& sound) {
    // The result replaces any volume a caller set on the controller, as only ownVolume and the two
    // gains count here.
    if (SoundControllerPtr controller = sound.controller.lock())
        controller->set_volume(sound.ownVolume * SoundManager::DatabaseVolume(sound.database) *
                               SoundManager::MixerGroupVolume(sound.mixerGroup));
}

}  // namespace

void SoundManager::SetDatabaseVolume(const std::string& database, float gain) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Stored before the walk, because ApplyGains reads the gain back through DatabaseVolume.
    databaseGains[database] = gain;
    for (const GainedSound& sound : gainedSounds)
        if (sound.database == database)
            ApplyGains(sound);
}

void SoundManager::SetMixerGroupVolume(const std::string& mixerGroup, float gain) {
    mixerGroupGains[mixerGroup] = std::clamp(gain, 0.0f, 1.0f);
    for (const GainedSound& sound : gainedSounds)
        if (sound.mixerGroup == mixerGroup)
            ApplyGains(sound);
}

float SoundManager::MixerGroupVolume(const std::string& mixerGroup) {
    // An empty name means no group, so its gain stays 1 whatever the map holds.
    if (mixerGroup.empty())
        return 1.0f;
    auto it = mixerGroupGains.find(mixerGroup);
    return it != mixerGroupGains.end() ? it->second : 1.0f;
}

float SoundManager::DatabaseVolume(const std::string& database) {
    auto it = databaseGains.find(database);
    return it != databaseGains.end() ? it->second : 1.0f;
}

void SoundManager::StopAll() {
    Player().StopAll();
}
void SoundManager::PauseAll() {
    Player().PauseAll();
}
void SoundManager::ResumeAll() {
    Player().ResumeAll();
}
std::vector<SoundControllerPtr> SoundManager::playing() {
    return Player().controllers();
}

}  // namespace toolkit
