#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace toolkit {

// One named sound: the clips it plays (one picked at random each time), at
// what volume, and whether it loops.
struct SoundEntry {
    std::string name;
    std::vector<std::string> clipFiles;
    float volume = 1;
    bool loop = false;
};

// Named sounds grouped under a database name ("Music", "UI"), as scene data.
class SoundDatabase {
public:
    explicit SoundDatabase(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void Add(SoundEntry entry);
    const SoundEntry* Find(const std::string& soundName) const;
    std::vector<std::string> soundNames() const;

    // {"Moon Drops": {"clips": ["music/moon_drops.wav"], "volume": 0.8,
    // "loop": true}, ...}; clip paths are relative to baseFolder.
    static std::optional<SoundDatabase> FromJson(std::string name, const nlohmann::json& json,
                                                 const std::string& baseFolder, std::string* error);

private:
    std::string name_;
    std::map<std::string, SoundEntry> sounds_;
};

}  // namespace toolkit
