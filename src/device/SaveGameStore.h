#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The save-game store: serialised values (text) by key. Keys may contain "/"
// ("users/42"); they are names, never paths. Protected entries are sealed with
// a secret key of the key store and can only be read back as protected.
// Every write is atomic and on disk when the call returns.
class SaveGameStore {
public:
    virtual ~SaveGameStore() = default;

    // The SQLite store in the app's persistent data folder, sealing with the
    // installed key store.
    static std::shared_ptr<SaveGameStore> CreateDefault();
    static constexpr const char* kFileName = "savegame.sqlite";

    virtual bool Exists(std::string_view key) const = 0;
    // Nothing when the key is absent, protected, or cannot be read.
    virtual std::optional<std::string> Load(std::string_view key) const = 0;
    virtual bool Save(std::string_view key, std::string_view value) = 0;
    virtual std::optional<std::string> LoadProtected(std::string_view key) const = 0;
    virtual bool SaveProtected(std::string_view key, std::string_view value) = 0;
    virtual bool Delete(std::string_view key) = 0;
    // Why the last failed call failed.
    virtual const std::string& lastError() const = 0;
};

}  // namespace device
