/*
 * Builds a database of named sounds from JSON and looks them up by name. FromJson checks an entry
 * before passing it to Add, and the first bad one abandons the whole database, so a caller gets
 * all of the sounds or none.
 */
#include "toolkit/SoundDatabase.h"

#include <filesystem>

#include <nlohmann/json.hpp>

namespace toolkit {

void SoundDatabase::Add(SoundEntry entry) {
    // The key is a copy because entry is moved from next. Adding a name again replaces the earlier
    // sound.
    std::string key = entry.name;
    sounds_[key] = std::move(entry);
}

const SoundEntry* SoundDatabase::Find(const std::string& soundName) const {
    auto it = sounds_.find(soundName);
    return it != sounds_.end() ? &it->second : nullptr;
}

std::vector<std::string> SoundDatabase::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : sounds_)
        names.push_back(name);
    return names;
}

std::optional<SoundDatabase> SoundDatabase::FromJson(std::string name, const nlohmann::json& json,
                                                     const std::string& baseFolder,
                                                     std::string* error) {
    auto fail = [&](std::string message) -> std::optional<SoundDatabase> {
        if (error != nullptr)
            *error = std::move(message);
        return std::nullopt;
    };
    if (!json.is_object())
        return fail("sound database " + name + " must be an object");
    SoundDatabase database(std::move(name));
    for (const auto& [soundName, value] : json.items()) {
        if (!value.is_object())
            return fail("sound " + soundName + " must be an object");
        SoundEntry entry;
        entry.name = soundName;
        auto clips = value.find("clips");
        // An empty list is refused because SoundManager::Play picks an index up to size() - 1,
        // which would wrap around for zero clips.
        if (clips == value.end() || !clips->is_array() || clips->empty())
            return fail("sound " + soundName + " needs a list of clips");
        for (const auto& clip : *clips) {
            if (!clip.is_string())
                return fail("sound " + soundName + ": clips are file names");
            // The path operator drops baseFolder when the clip's own path is absolute.
            entry.clipFiles.push_back(
                (std::filesystem::path(baseFolder) / clip.get<std::string>()).string());
        }
        // A volume or loop of the wrong type is passed over rather than refused, leaving the
        // defaults of 1 and false.
        if (auto v = value.find("volume"); v != value.end() && v->is_number())
            entry.volume = v->get<float>();
        if (auto l = value.find("loop"); l != value.end() && l->is_boolean())
            entry.loop = l->get<bool>();
        database.Add(std::move(entry));
    }
    return database;
}

}  // namespace toolkit
