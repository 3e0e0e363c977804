#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "device/SqlitePreferenceStore.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class PreferenceStoreTest : public testsupport::WorldTest {
protected:
    std::string file = world.dataPath() + "/preferences.sqlite";

    std::string FileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFileBytes(const std::string& bytes) const {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // A file the store cannot take as its own: the store still works in
    // memory, reports no save done, and leaves the file byte for byte.
    void ExpectRefusedAndLeftAsItIs(int reportedErrors) {
        const std::string before = FileBytes();
        testsupport::LogRecorder log;
        {
            device::SqlitePreferenceStore store(file);
            EXPECT_FALSE(store.isOpen());
            store.SetString("name", "Bea");
            EXPECT_EQ(store.GetString("name"), "Bea");
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(store.hasUnsavedChanges());
        }
        EXPECT_GE(log.CountOfType(engine::LogType::Error), reportedErrors);
        EXPECT_TRUE(FileBytes() == before) << "the file was written into";
    }
};

TEST_F(PreferenceStoreTest, ReadsWhatWasWrittenByKindAndKey) {
    device::SqlitePreferenceStore store(file);
    store.SetInt("count", 7);
    store.SetString("name", "Ada");
    EXPECT_EQ(store.GetInt("count"), 7);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    // A key of the other kind reads as the default, as the phone's store does.
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("count", "x"), "x");
    EXPECT_TRUE(store.HasKey("count"));
    store.DeleteKey("count");
    EXPECT_FALSE(store.HasKey("count"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PreferenceStoreTest, OnlySavedChangesReachTheFile) {
    device::SqlitePreferenceStore store(file);
    store.SetInt("saved", 1);
    store.SetString("text", "it's \"quoted\"; DROP TABLE preferences; --");
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 2);
    store.DeleteKey("saved");

    device::SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_EQ(reopened.GetString("text"), "it's \"quoted\"; DROP TABLE preferences; --");
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, PendingChangesAreSavedWhenTheStoreCloses) {
    {
        device::SqlitePreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        store.SetString("c", "three");
    }
    device::SqlitePreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
    EXPECT_EQ(reopened.GetString("c"), "three");
}

TEST_F(PreferenceStoreTest, DeleteAllThenWritesSaveAsOneState) {
    {
        device::SqlitePreferenceStore store(file);
        store.SetInt("old", 1);
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        store.SetInt("new", 2);
        ASSERT_TRUE(store.Save());
    }
    device::SqlitePreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_EQ(reopened.GetInt("new"), 2);
}

TEST_F(PreferenceStoreTest, AFileThatIsNotAStoreIsLeftAloneAndReported) {
    WriteFileBytes("not a database, but someone's data");
    ExpectRefusedAndLeftAsItIs(2);
}

// A store file damaged past its first page (a disk error, a copy cut short)
// opens as a database, but a save into it would be reported done and lost
// at the next start: the file is left as it is and the store works in memory.
TEST_F(PreferenceStoreTest, ADamagedFileIsLeftAsItIsAndNoSaveIntoItIsReportedDone) {
    {
        device::SqlitePreferenceStore store(file);
        store.SetString("name", "Ada");
        ASSERT_TRUE(store.Save());
    }
    std::string bytes = FileBytes();
    // The second page holds the table's rows; a page type that no page has.
    constexpr std::size_t kPageSize = 4096;
    ASSERT_GT(bytes.size(), kPageSize);
    bytes[kPageSize] = '\x00';
    WriteFileBytes(bytes);
    ExpectRefusedAndLeftAsItIs(1);
}

// A file whose key index has lost a row reads page by page as a sound
// database; a save into it would be reported done and the value gone at the
// next start, so it is left as it is and the store works in memory.
TEST_F(PreferenceStoreTest, AFileWhoseKeyIndexMissesARowIsLeftAsItIs) {
    {
        device::SqlitePreferenceStore store(file);
        store.SetString("alpha", "1");
        store.SetString("name", "2");
        ASSERT_TRUE(store.Save());
    }
    std::string bytes = FileBytes();
    // The table's rows come first in the file, its key index after them: the
    // last spelling of a key is the index's, changed so it points nowhere.
    const std::size_t indexKey = bytes.rfind("name");
    ASSERT_NE(indexKey, std::string::npos);
    ASSERT_NE(bytes.find("name"), indexKey);
    bytes[indexKey] = 'o';
    WriteFileBytes(bytes);
    ExpectRefusedAndLeftAsItIs(1);
}

// A sound database whose preferences table has another shape (another
// program's file, a layout of another version) cannot be read as this store's:
// it is left byte for byte as it is, its journal mode included, and the store
// works in memory.
TEST_F(PreferenceStoreTest, AFileWhoseTableHasAnotherShapeIsLeftByteForByte) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE preferences (key TEXT, kind INTEGER);"
                               "INSERT INTO preferences VALUES ('name', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ExpectRefusedAndLeftAsItIs(1);
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
}

// The database names a table by its schema's CREATE statement; the name
// column beside it may be spelt otherwise (another case, the same letters
// stored as bytes) and the table is still the store's: what was saved reads
// back, and a save into it is read again at the next start.
TEST_F(PreferenceStoreTest, ATableWhoseSchemaNameIsSpeltOtherwiseStillReadsBack) {
    for (const char* spelling : {"'pReferences'", "CAST('preferences' AS BLOB)"}) {
        SCOPED_TRACE(spelling);
        std::filesystem::remove(file);
        {
            device::SqlitePreferenceStore store(file);
            store.SetString("name", "Ada");
            ASSERT_TRUE(store.Save());
        }
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            const std::string rename = std::string("PRAGMA writable_schema=ON;"
                                                   "UPDATE sqlite_master SET name = ") +
                                       spelling + " WHERE name = 'preferences';";
            ASSERT_EQ(sqlite3_exec(db, rename.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        {
            device::SqlitePreferenceStore store(file);
            EXPECT_TRUE(store.isOpen());
            EXPECT_EQ(store.GetString("name"), "Ada");
            store.SetString("name", "Bea");
            EXPECT_TRUE(store.Save());
        }
        device::SqlitePreferenceStore again(file);
        EXPECT_EQ(again.GetString("name"), "Bea");
    }
}

// A child process rewrites every key with the generation number in one save,
// over and over; it is killed while a save is running. The file must then hold
// one whole generation: the one before the save or the one it was writing.
constexpr int kKeys = 3000;

[[noreturn]] void RewriteUntilKilled(const std::string& file, int reportFd) {
    device::SqlitePreferenceStore store(file);
    for (int generation = 1;; ++generation) {
        for (int key = 0; key < kKeys; ++key)
            store.SetInt("key" + std::to_string(key), generation);
        store.SetString("generation", std::to_string(generation));
        const char started = 's';
        if (::write(reportFd, &started, 1) != 1)
            _exit(3);
        if (!store.Save())
            _exit(4);
    }
}

TEST_F(PreferenceStoreTest, AProcessKilledDuringASaveLeavesOneWholeState) {
    int cutOffSaves = 0;
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove(file);
        std::filesystem::remove(file + "-wal");
        std::filesystem::remove(file + "-shm");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RewriteUntilKilled(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Let a few saves complete, then kill at a different point of a save
        // each round.
        char report = 0;
        for (int started = 0; started < 3 + round; ++started)
            ASSERT_EQ(::read(pipeFds[0], &report, 1), 1);
        ::usleep(static_cast<useconds_t>(500 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << status;
        // Every generation whose save began has reported: the last one is
        // the save that may have been cut off.
        int lastStarted = 3 + round;
        while (::read(pipeFds[0], &report, 1) == 1)
            ++lastStarted;
        ::close(pipeFds[0]);

        device::SqlitePreferenceStore reopened(file);
        ASSERT_TRUE(reopened.isOpen());
        const int generation = std::stoi(reopened.GetString("generation", "0"));
        EXPECT_TRUE(generation == lastStarted || generation == lastStarted - 1)
            << "generation " << generation << ", last save begun " << lastStarted;
        if (generation == lastStarted - 1)
            ++cutOffSaves;
        for (int key = 0; key < kKeys; ++key)
            ASSERT_EQ(reopened.GetInt("key" + std::to_string(key)), generation)
                << "round " << round << ", key " << key;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
    // Most kills land inside a save, since a save is most of the child's work.
    EXPECT_GT(cutOffSaves, 0);
}

}  // namespace
