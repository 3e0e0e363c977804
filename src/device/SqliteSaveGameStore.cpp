/*
 * Stores save-game entries in one table, each row marked as plain or sealed. Save and Load pass
 * the text through unchanged, while SaveProtected and LoadProtected fetch the secret for each call
 * and run libsodium before the shared Write or after the shared Read. A sealed blob is the nonce
 * followed by the ciphertext and its tag. Each load method refuses an entry of the other kind, and
 * Fail records and logs the messages.
 */
#include "device/SqliteSaveGameStore.h"

#include <sodium.h>

#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Debug.h"

namespace device {

namespace {

// In libsodium these are 24, 16 and 32 bytes, so a sealed value takes 40 bytes more than its text:
// 100 bytes become 140.
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kSecretSize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

std::vector<unsigned char> BytesOf(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Sealed values are bound to the entry they were written under.
std::string AdditionalData(std::string_view key) {
    // This text is authenticated but not stored. Changing the prefix would make the entries sealed
    // so far fail to open.
    return "savegame-entry:" + std::string(key);
}

}  // namespace

std::shared_ptr<SaveGameStore> SaveGameStore::CreateDefault() {
    return std::make_shared<SqliteSaveGameStore>(
        engine::Application::persistentDataPath() + "/" + kFileName, Services::Shared<KeyStore>());
}

SqliteSaveGameStore::SqliteSaveGameStore(std::string path, std::shared_ptr<KeyStore> keys)
    : keys_(std::move(keys)) {
    // A failed Open skips the CREATE statement. The constructor does not throw; the failure is
    // logged and kept for lastError().
    if (!db_.Open(path) ||
        !db_.Exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, "
                  "sealed INTEGER NOT NULL, value BLOB NOT NULL)")) {
        Fail("Save-game store: " + db_.lastError());
    }
}

bool SqliteSaveGameStore::Fail(std::string text) const {
    // Const, with a mutable message, because the load methods report too. A later success does not
    // clear it, so it holds the latest failure and not the outcome of the last call. The fixed
    // false lets bool methods return the call directly.
    lastError_ = std::move(text);
    engine::Debug::LogError(lastError_);
    return false;
}

std::optional<SqliteSaveGameStore::Entry> SqliteSaveGameStore::Read(std::string_view key) const {
    SqliteDatabase::Statement select(db_, "SELECT sealed, value FROM entries WHERE key = ?1");
    select.Bind(1, key);
    // No row and a failed step both give nullopt, so Exists answers false for either.
    if (!select.StepRow())
        return std::nullopt;
    return Entry{select.ColumnInt(0) != 0, select.ColumnBlob(1)};
}

bool SqliteSaveGameStore::Write(std::string_view key, bool sealed,
                                const std::vector<unsigned char>& bytes) {
    // Replaces the whole row, the sealed mark included: a plain Save over a protected entry turns
    // it into a plain one.
    SqliteDatabase::Statement upsert(
        db_, "INSERT OR REPLACE INTO entries (key, sealed, value) VALUES (?1, ?2, ?3)");
    upsert.Bind(1, key);
    upsert.Bind(2, std::int64_t{sealed ? 1 : 0});
    upsert.BindBlob(3, bytes);
    if (!upsert.Run())
        return Fail("Save-game store: cannot save " + std::string(key) + ": " + db_.lastError());
    return true;
}

bool SqliteSaveGameStore::Exists(std::string_view key) const {
    return Read(key).has_value();
}

std::optional<std::string> SqliteSaveGameStore::Load(std::string_view key) const {
    std::optional<Entry> entry = Read(key);
    if (!entry)
        return std::nullopt;
    // Without this check the caller would get nonce and ciphertext as if they were the saved text.
    if (entry->sealed) {
        Fail("Save-game store: " + std::string(key) + " is protected; read it as protected");
        return std::nullopt;
    }
    return std::string(entry->bytes.begin(), entry->bytes.end());
}

bool SqliteSaveGameStore::Save(std::string_view key, std::string_view value) {
    return Write(key, false, BytesOf(value));
}

std::optional<std::vector<unsigned char>> SqliteSaveGameStore::SealingKey() const {
    // sodium_init returns 1 when the library is already running, so calling it before each use is
    // fine and only a negative result is an error.
    if (sodium_init() < 0) {
        Fail("Save-game store: libsodium could not start");
        return std::nullopt;
    }
    if (!keys_) {
        Fail("Save-game store: no key store for protected entries");
        return std::nullopt;
    }
    // The callers wipe the returned bytes as soon as the cipher call is done; a new caller has to
    // do the same.
    auto secret = keys_->GetOrCreateKey(kKeyAlias, kSecretSize);
    if (!secret)
        Fail("Save-game store: no key for protected entries: " + keys_->lastError());
    return secret;
}

std::optional<std::string> SqliteSaveGameStore::LoadProtected(std::string_view key) const {
    std::optional<Entry> entry = Read(key);
    if (!entry)
        return std::nullopt;
    // The size check also keeps the unsigned subtractions below from wrapping around. Exactly 40
    // bytes passes: that is a sealed empty text.
    if (!entry->sealed || entry->bytes.size() < kNonceSize + kTagSize) {
        Fail("Save-game store: " + std::string(key) + " is not a protected entry");
        return std::nullopt;
    }
    std::optional<std::vector<unsigned char>> secret = SealingKey();
    if (!secret)
        return std::nullopt;
    const std::string extra = AdditionalData(key);
    const unsigned char* nonce = entry->bytes.data();
    const unsigned char* sealed = nonce + kNonceSize;
    // A 45-byte blob, for example, has 24 bytes of nonce and 21 sealed bytes, which leaves a plain
    // buffer of 5.
    const std::size_t sealedSize = entry->bytes.size() - kNonceSize;
    std::string plain(sealedSize - kTagSize, '\0');
    unsigned long long plainSize = 0;
    const int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainSize, nullptr, sealed, sealedSize,
        reinterpret_cast<const unsigned char*>(extra.data()), extra.size(), nonce, secret->data());
    // Wiped before the result is examined, so the failure path does not leave the secret in this
    // buffer either.
    sodium_memzero(secret->data(), secret->size());
    if (opened != 0) {
        Fail("Save-game store: protected entry " + std::string(key) +
             " does not open with this key (changed or from another install); left in place");
        return std::nullopt;
    }
    plain.resize(plainSize);
    return plain;
}

bool SqliteSaveGameStore::SaveProtected(std::string_view key, std::string_view value) {
    std::optional<std::vector<unsigned char>> secret = SealingKey();
    if (!secret)
        return false;
    const std::string extra = AdditionalData(key);
    std::vector<unsigned char> bytes(kNonceSize + value.size() + kTagSize);
    // A fresh random nonce for every save, even of an unchanged value, since using one twice with
    // the same secret breaks this cipher's protection. It is stored in front because decryption
    // needs it again.
    randombytes_buf(bytes.data(), kNonceSize);
    unsigned long long sealedSize = 0;
    // Seals straight into the space behind the nonce: 5 bytes of text give a sealedSize of 21 and
    // a blob of 45. The null argument is a parameter this construction does not use.
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes.data() + kNonceSize, &sealedSize,
                                               reinterpret_cast<const unsigned char*>(value.data()),
                                               value.size(),
                                               reinterpret_cast<const unsigned char*>(extra.data()),
                                               extra.size(), nullptr, bytes.data(), secret->data());
    sodium_memzero(secret->data(), secret->size());
    bytes.resize(kNonceSize + sealedSize);
    return Write(key, true, bytes);
}

bool SqliteSaveGameStore::Delete(std::string_view key) {
    SqliteDatabase::Statement remove(db_, "DELETE FROM entries WHERE key = ?1");
    remove.Bind(1, key);
    // Deleting a key that is not there succeeds, since a DELETE that matches no row is no error.
    if (!remove.Run())
        return Fail("Save-game store: cannot delete " + std::string(key) + ": " + db_.lastError());
    return true;
}

}  // namespace device
