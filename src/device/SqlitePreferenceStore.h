#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

#include "device/PreferenceStore.h"
#include "device/SqliteDatabase.h"

namespace device {

// The preference store on one SQLite file. Values are read into memory when
// the store opens; changes stay in memory until Save, which writes all of them
// in one transaction, so a crash leaves either the old or the new state on
// disk, never a mix. The destructor saves what is pending, as the app's quit
// does. A file that cannot be opened is left untouched and the store works in
// memory, reporting the failure on every save.
class SqlitePreferenceStore : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::string& path() const { return db_.path(); }
    bool isOpen() const { return db_.isOpen(); }
    bool hasUnsavedChanges() const { return clearAll_ || !changedKeys_.empty(); }
    int saveCount() const { return saveCount_; }

private:
    using Value = std::variant<int, std::string>;

    // Reads the stored values before anything is written into the file.
    bool Load(SqliteDatabase& db);
    bool CreateTable();
    bool WriteChanges();

    SqliteDatabase db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changedKeys_;
    bool clearAll_ = false;
    int saveCount_ = 0;
};

}  // namespace device
