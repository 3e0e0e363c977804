#pragma once

#include <string>
#include <vector>

#include "toolkit/SoundController.h"
#include "toolkit/SoundDatabase.h"

namespace toolkit {

// The framework's sound manager: sound databases of named sounds, and Play,
// which starts one and hands back its controller (null for a sound that does
// not exist or a clip that cannot be read, with an error line).
class SoundManager {
public:
    static void AddDatabase(SoundDatabase database);
    // A JSON file of databases: {"Music": {...}, "UI": {...}}. Returns false
    // (and logs why) when the file cannot be read; nothing is half-loaded.
    static bool LoadDatabases(const std::string& file);
    static const SoundDatabase* FindDatabase(const std::string& name);

    static SoundControllerPtr Play(const std::string& database, const std::string& soundName);
    // The same, played through an audio mixer's group: the group's gain comes
    // on top of the database's.
    static SoundControllerPtr Play(const std::string& database, const std::string& soundName,
                                   const std::string& mixerGroup);
    // A gain (0..1) on every sound of a database, playing or yet to play: how
    // an audio mixer's group reaches the output. 1 until set.
    static void SetDatabaseVolume(const std::string& database, float gain);
    static float DatabaseVolume(const std::string& database);
    // A gain (0..1) on every sound played through a mixer group, playing or
    // yet to play. 1 until set.
    static void SetMixerGroupVolume(const std::string& mixerGroup, float gain);
    static float MixerGroupVolume(const std::string& mixerGroup);
    static void StopAll();
    static void PauseAll();
    static void ResumeAll();
    // Controllers still in use.
    static std::vector<SoundControllerPtr> playing();
};

}  // namespace toolkit
