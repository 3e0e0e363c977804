#pragma once

#include <memory>
#include <vector>

#include "device/KeyStore.h"
#include "device/SaveGameStore.h"
#include "device/SqliteDatabase.h"

namespace device {

// The save-game store on one SQLite file. Protected entries are sealed with
// XChaCha20-Poly1305 (libsodium AEAD) under a key held by the key store; the
// entry's key is bound in as additional data, so a sealed value copied under
// another key, or changed on disk, does not open. A value that does not open
// is reported and left in place.
class SqliteSaveGameStore : public SaveGameStore {
public:
    static constexpr const char* kKeyAlias = "savegame";

    SqliteSaveGameStore(std::string path, std::shared_ptr<KeyStore> keys);

    bool Exists(std::string_view key) const override;
    std::optional<std::string> Load(std::string_view key) const override;
    bool Save(std::string_view key, std::string_view value) override;
    std::optional<std::string> LoadProtected(std::string_view key) const override;
    bool SaveProtected(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    const std::string& lastError() const override { return lastError_; }

    const std::string& path() const { return db_.path(); }

private:
    struct Entry {
        bool sealed = false;
        std::vector<unsigned char> bytes;
    };
    std::optional<Entry> Read(std::string_view key) const;
    bool Write(std::string_view key, bool sealed, const std::vector<unsigned char>& bytes);
    std::optional<std::vector<unsigned char>> SealingKey() const;
    bool Fail(std::string text) const;

    mutable SqliteDatabase db_;
    std::shared_ptr<KeyStore> keys_;
    mutable std::string lastError_;
};

}  // namespace device
