#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace device {

// The phone's key-value preference store: integers and strings by key. Writes
// take effect for readers at once but reach the disk only when the store is
// saved (explicitly, or when the app quits).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The SQLite store in the app's persistent data folder.
    static std::shared_ptr<PreferenceStore> CreateDefault();
    static constexpr const char* kFileName = "preferences.sqlite";

    // A key holding a value of the other kind reads as the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes every change since the last save in one step; false (changes
    // kept in memory for the next attempt) when the disk refuses them.
    virtual bool Save() = 0;
};

}  // namespace device
