/*
 * Saves plain and protected entries in an SQLite file and checks what can be read back after
 * reopening, tampering or a change of key. Protected values are sealed with a key that the
 * FileKeyStore keeps in its own folder, so reading one needs both the file and that folder. Tests
 * usually write in an inner scope, which closes the store, then open a second store on the same
 * file. Failures come back as false or nullopt, with the reason in lastError.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "device/FileKeyStore.h"
#include "device/SqliteSaveGameStore.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

// A file that cannot be opened reads as an empty string, so callers may pass a path that does not
// exist.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SaveGameStoreTest : public testsupport::WorldTest {
protected:
    std::string file = world.dataPath() + "/savegame.sqlite";
    std::string keyFolder = world.dataPath() + "/keys";
    // Members initialise in the order declared, so keyFolder has to stay above this line. Stores
    // in a test share this object, which lets a reopened store unseal what the first one wrote.
    std::shared_ptr<device::FileKeyStore> keys = std::make_shared<device::FileKeyStore>(keyFolder);

    // Runs SQL on the store's file from outside, as another program would.
    void Tamper(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(SaveGameStoreTest, KeepsValuesByKeyAcrossReopening) {
    // The quote would end a string literal if the key were pasted into SQL text. The saves that
    // follow it, and the reads after reopening, show that the table is still there.
    const std::string awkwardKey = "users/42'; DROP TABLE entries; --";
    {
        device::SqliteSaveGameStore store(file, keys);
        EXPECT_TRUE(store.Save("users/42", "{\"id\":42}"));
        EXPECT_TRUE(store.Save(awkwardKey, "still a name"));
        EXPECT_TRUE(store.Save("messages/data", "first"));
        EXPECT_TRUE(store.Save("messages/data", "second"));
    }
    device::SqliteSaveGameStore store(file, keys);
    EXPECT_EQ(store.Load("users/42"), "{\"id\":42}");
    EXPECT_EQ(store.Load(awkwardKey), "still a name");
    EXPECT_EQ(store.Load("messages/data"), "second");
    EXPECT_FALSE(store.Exists("users/43"));
    // A missing key gives nullopt, which a caller can tell apart from a saved empty text.
    EXPECT_EQ(store.Load("users/43"), std::nullopt);
    EXPECT_TRUE(store.Delete("users/42"));
    EXPECT_FALSE(store.Exists("users/42"));
    EXPECT_TRUE(store.Exists("messages/data"));
}

TEST_F(SaveGameStoreTest, ProtectedEntriesAreSealedOnDiskAndOpenOnlyAsProtected) {
    const std::string secret = "{\"email\":\"ada@example.com\",\"password\":\"hunter2-secret\"}";
    {
        device::SqliteSaveGameStore store(file, keys);
        ASSERT_TRUE(store.SaveProtected("email-credentials", secret));
    }
    // Recent writes may sit in the write-ahead log and not yet in the main file, so both are
    // searched. A log that is already gone reads as empty and passes.
    for (const char* suffix : {"", "-wal"})
        EXPECT_EQ(ReadWholeFile(file + suffix).find("hunter2-secret"), std::string::npos) << suffix;

    device::SqliteSaveGameStore store(file, keys);
    EXPECT_TRUE(store.Exists("email-credentials"));
    EXPECT_EQ(store.LoadProtected("email-credentials"), secret);
    // The two kinds do not cross: a plain load of a sealed entry gives nothing rather than its
    // sealed bytes, and a protected load does not accept a plain value.
    EXPECT_EQ(store.Load("email-credentials"), std::nullopt);
    ASSERT_TRUE(store.Save("plain", "x"));
    EXPECT_EQ(store.LoadProtected("plain"), std::nullopt);
}

// The first statement turns a last byte of 00 into 01 and any other into 00, so the byte differs
// whatever the seal produced.
TEST_F(SaveGameStoreTest, ASealedValueThatWasChangedOrMovedDoesNotOpenAndStays) {
    {
        device::SqliteSaveGameStore store(file, keys);
        ASSERT_TRUE(store.SaveProtected("email-credentials", "mine"));
        ASSERT_TRUE(store.SaveProtected("apple_user_data", "token"));
    }
    // Flip the last byte of one value; copy the other under a new key.
    Tamper(
        "UPDATE entries SET value = substr(value, 1, length(value) - 1) || "
        "CASE WHEN substr(value, -1) = x'00' THEN x'01' ELSE x'00' END "
        "WHERE key = 'email-credentials'");
    // The copied bytes are intact and the key that sealed them is present, so the load can fail
    // only if the seal is tied to the entry's name.
    Tamper(
        "INSERT INTO entries (key, sealed, value) SELECT 'copied', sealed, value FROM entries "
        "WHERE key = 'apple_user_data'");
    testsupport::LogRecorder log;
    device::SqliteSaveGameStore store(file, keys);
    EXPECT_EQ(store.LoadProtected("email-credentials"), std::nullopt);
    EXPECT_NE(store.lastError().find("does not open"), std::string::npos);
    EXPECT_TRUE(store.Exists("email-credentials"));  // left for the caller to decide
    EXPECT_EQ(store.LoadProtected("copied"), std::nullopt);
    EXPECT_EQ(store.LoadProtected("apple_user_data"), "token");
    // One error for the changed value and one for the copied one; the load that succeeds adds
    // none.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 2);
}

TEST_F(SaveGameStoreTest, AnotherInstallsKeyDoesNotOpenTheEntries) {
    {
        device::SqliteSaveGameStore store(file, keys);
        ASSERT_TRUE(store.SaveProtected("email-credentials", "mine"));
    }
    // The same alias in another folder yields a different key, as on a second install that was
    // handed this file.
    auto otherKeys = std::make_shared<device::FileKeyStore>(world.dataPath() + "/other-keys");
    device::SqliteSaveGameStore store(file, otherKeys);
    EXPECT_EQ(store.LoadProtected("email-credentials"), std::nullopt);
}

TEST_F(SaveGameStoreTest, WithoutAUsableKeyProtectedWritesFailAndPlainOnesWork) {
    // Creates the key first, so that there is a file whose permissions can be loosened.
    ASSERT_TRUE(keys->GetOrCreateKey(device::SqliteSaveGameStore::kKeyAlias, 32));
    const std::string keyFile = keyFolder + "/savegame.key";
    ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
    testsupport::LogRecorder log;
    device::SqliteSaveGameStore store(file, keys);
    EXPECT_FALSE(store.SaveProtected("email-credentials", "mine"));
    EXPECT_NE(store.lastError().find("owner-only"), std::string::npos) << store.lastError();
    // A refused protected save must not fall back to storing the value unsealed.
    EXPECT_FALSE(store.Exists("email-credentials"));
    EXPECT_TRUE(store.Save("users/1", "{}"));
}

TEST_F(SaveGameStoreTest, KeyFilesAreOwnerOnlyAndStableAndAliasesAreNames) {
    auto first = keys->GetOrCreateKey("savegame", 32);
    ASSERT_TRUE(first);
    struct stat folderInfo {};
    struct stat fileInfo {};
    ASSERT_EQ(::stat(keyFolder.c_str(), &folderInfo), 0);
    ASSERT_EQ(::stat((keyFolder + "/savegame.key").c_str(), &fileInfo), 0);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
    EXPECT_EQ(fileInfo.st_mode & 0777, 0600u);
    EXPECT_EQ(keys->GetOrCreateKey("savegame", 32), first);
    // No key is built in: a fresh key store makes a key of its own.
    device::FileKeyStore other(world.dataPath() + "/other-keys");
    EXPECT_NE(other.GetOrCreateKey("savegame", 32), first);

    for (const char* alias : {"../savegame", "a/b", "", ".hidden"}) {
        EXPECT_EQ(keys->GetOrCreateKey(alias, 32), std::nullopt) << alias;
        EXPECT_NE(keys->lastError().find("alias not allowed"), std::string::npos) << alias;
    }
    // With ".key" appended, the alias "../savegame" would have landed here, one level above the
    // key folder.
    EXPECT_FALSE(std::filesystem::exists(world.dataPath() + "/savegame.key"));
    EXPECT_TRUE(keys->DeleteKey("savegame"));
    // Deleting is final: the same alias now gets a new key, which cannot open what the old one
    // sealed.
    EXPECT_NE(keys->GetOrCreateKey("savegame", 32), first);
}

}  // namespace
