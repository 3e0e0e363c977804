/*
 * Keeps preferences in an in-memory map and writes only the differences to one SQLite table. The
 * constructor fills the map through the first-read hook of Open; after that, getters and setters
 * touch memory alone, and each change notes its key in a set. Save turns that set and the
 * clear-all flag into a single transaction and resets both once the commit has succeeded. The
 * default store also hooks a save into the world's quit phase.
 */
#include "device/SqlitePreferenceStore.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/World.h"

namespace device {

namespace {
// These numbers are stored in the kind column, so they are part of the file format: swapping them
// would make existing rows load as the other type.
constexpr int kIntKind = 0;
constexpr int kStringKind = 1;
}  // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::CreateDefault() {
    auto store = std::make_shared<SqlitePreferenceStore>(engine::Application::persistentDataPath() +
                                                         "/" + kFileName);
    // What was not saved yet is saved when the app quits, as the phone does.
    if (engine::World* world = engine::World::Current()) {
        // A weak pointer, so that the ticker does not keep the store alive. If the store has gone
        // before the quit phase, its destructor has already tried to save and the callback does
        // nothing.
        std::weak_ptr<SqlitePreferenceStore> weak = store;
        world->AddTicker(engine::World::Phase::Quit, [weak] {
            if (auto live = weak.lock())
                live->Save();
        });
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) {
    // Load runs inside Open, ahead of CreateTable, so a file whose rows cannot be read is refused
    // before the schema statement touches it.
    if (!db_.Open(path, [this](SqliteDatabase& db) { return Load(db); }) || !CreateTable()) {
        engine::Debug::LogError("Preference store: " + db_.lastError() +
                                " (working in memory; the file is left as it is)");
        // Nothing is saved into a file that could not be read whole: a save
        // would report success and the next start lose it.
        db_.Close();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (hasUnsavedChanges())
        Save();
}

bool SqlitePreferenceStore::CreateTable() {
    return db_.Exec("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, "
                    "kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)");
}

bool SqlitePreferenceStore::Load(SqliteDatabase& db) {
    // A new file has no table yet: nothing to read.
    if (!db.HasTable("preferences"))
        return true;
    // The column numbers below follow this SELECT and count from 0, whereas Bind counts from 1.
    SqliteDatabase::Statement rows(db, "SELECT key, kind, int_value, text_value FROM preferences");
    while (rows.StepRow()) {
        if (rows.ColumnInt(1) == kIntKind)
            values_[rows.ColumnText(0)] = static_cast<int>(rows.ColumnInt(2));
        else
            values_[rows.ColumnText(0)] = rows.ColumnText(3);
    }
    // StepRow returns false both at the end and on an error. ok() tells a complete read from one
    // cut short, and false here makes Open fail.
    return rows.ok();
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    // A value of the other type yields the default and is not converted: after SetString("n",
    // "5"), GetInt("n", 3) returns 3.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    // A set, so a key changed ten times is still written once, with its latest value.
    changedKeys_.emplace(key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    changedKeys_.emplace(key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an unknown key leaves nothing to save.
    if (it == values_.end())
        return;
    values_.erase(it);
    // The key is noted although it has left the map; WriteChanges reads that absence as a delete.
    changedKeys_.emplace(key);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes no longer matter once the whole table is to be emptied. Keys set after this
    // call are noted afresh.
    changedKeys_.clear();
    clearAll_ = true;
}

bool SqlitePreferenceStore::Save() {
    if (!hasUnsavedChanges())
        return true;
    if (!WriteChanges()) {
        engine::Debug::LogError("Preference store: changes not saved, kept for the next save: " +
                                db_.lastError());
        return false;
    }
    // Reached only after a commit. On failure the set and the flag stay, so the next Save repeats
    // the same work.
    changedKeys_.clear();
    clearAll_ = false;
    ++saveCount_;
    return true;
}

bool SqlitePreferenceStore::WriteChanges() {
    if (!db_.isOpen())
        return false;
    SqliteDatabase::Transaction transaction(db_);
    // From here on, each early return lets the transaction's destructor roll back what was done so
    // far.
    if (!transaction.began())
        return false;
    // Must come before the upserts, or it would remove the rows they write. After SetInt("a", 1),
    // DeleteAll, SetInt("b", 2), the table is emptied and only b is inserted.
    if (clearAll_ && !db_.Exec("DELETE FROM preferences"))
        return false;
    SqliteDatabase::Statement upsert(
        db_,
        "INSERT OR REPLACE INTO preferences (key, kind, int_value, text_value) "
        "VALUES (?1, ?2, ?3, ?4)");
    SqliteDatabase::Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
    if (!upsert.ok() || !remove.ok())
        return false;
    for (const std::string& key : changedKeys_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            remove.Bind(1, key);
            if (!remove.Run())
                return false;
            continue;
        }
        upsert.Bind(1, key);
        if (const int* number = std::get_if<int>(&it->second)) {
            upsert.Bind(2, std::int64_t{kIntKind});
            upsert.Bind(3, std::int64_t{*number});
            // The statement is reused for each key and SQLite keeps bindings across a reset, so
            // both value columns are bound every time; otherwise the text of an earlier row could
            // end up in this one.
            upsert.Bind(4, std::string_view{});
        } else {
            upsert.Bind(2, std::int64_t{kStringKind});
            upsert.Bind(3, std::int64_t{0});
            upsert.Bind(4, std::get<std::string>(it->second));
        }
        if (!upsert.Run())
            return false;
    }
    return transaction.Commit();
}

}  // namespace device
