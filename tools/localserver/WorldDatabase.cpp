/*
 * Stores the world as rows of one SQLite table, grouped by kind and ordered by position. Load
 * reads them back and notes in written_ what the database holds; Sync compares a new world with
 * that note and writes only the differences, in one transaction. Load has to run before the first
 * Sync on an existing database, because only rows noted in written_ can be found missing and
 * deleted.
 */
#include "localserver/WorldDatabase.h"

#include <filesystem>
#include <system_error>

namespace localserver {

namespace {

// The position takes part in the comparison so that a reordering is written too.
WorldDatabase::Row Tagged(size_t position, const WorldDatabase::Row& row) {
    // Reuses Row with the position in place of the key: a record at index 2 becomes {"2", record}.
    // The real key is the map key in written_.
    return {std::to_string(position), row.record};
}

}  // namespace

bool WorldDatabase::Open(const std::string& path, bool fresh) {
    if (fresh) {
        std::error_code ignored;
        // SQLite's side files go too, since a leftover journal could be applied to the new
        // database. Errors are ignored because these files often do not exist.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix, ignored);
    }
    if (!db_.Open(path)) {
        lastError_ = db_.lastError();
        return false;
    }
    // A committed change survives the server being killed; only a crash of
    // the machine itself may lose the last ones, which a demo world affords.
    const bool ready = db_.Exec("PRAGMA synchronous=NORMAL") &&
                       db_.Exec(
                           "CREATE TABLE IF NOT EXISTS records ("
                           " kind TEXT NOT NULL, key TEXT NOT NULL, position INTEGER NOT NULL,"
                           " record BLOB NOT NULL, PRIMARY KEY (kind, key))");
    if (!ready)
        lastError_ = db_.lastError();
    return ready;
}

WorldDatabase::World WorldDatabase::Load() {
    World world;
    written_.clear();
    device::SqliteDatabase::Statement select(
        db_, "SELECT kind, key, position, record FROM records ORDER BY kind, position");
    while (select.StepRow()) {
        const std::string kind = select.ColumnText(0);
        Row row{select.ColumnText(1), select.ColumnText(3)};
        world[kind].push_back(std::move(row));
    }
    // Positions count afresh from 0 as loaded, so one that had a gap is
    // rewritten at the next change.
    for (const auto& [kind, rows] : world)
        for (size_t i = 0; i < rows.size(); ++i)
            written_[kind][rows[i].key] = Tagged(i, rows[i]);
    return world;
}

// A kind absent from world is left alone in the database; to delete all its rows, pass it with an
// empty list.
bool WorldDatabase::Sync(const World& world) {
    auto changed = [this](const std::string& kind, const Rows& rows) {
        const auto found = written_.find(kind);
        const size_t before = found == written_.end() ? 0 : found->second.size();
        // Differing counts reveal additions and removals at once. Past this test, an unknown kind
        // can only have no rows, so the loop below never uses found when it is end().
        if (before != rows.size())
            return true;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto row = found->second.find(rows[i].key);
            if (row == found->second.end() || !(row->second == Tagged(i, rows[i])))
                return true;
        }
        return false;
    };
    bool anything = false;
    for (const auto& [kind, rows] : world)
        anything = anything || changed(kind, rows);
    if (!anything)
        return true;

    device::SqliteDatabase::Transaction transaction(db_);
    if (!transaction.began()) {
        lastError_ = db_.lastError();
        return false;
    }
    // Changes are noted in a copy that replaces written_ only after the commit. On a failure
    // written_ still describes the last committed state, so the next Sync tries the same changes
    // again.
    auto written = written_;
    for (const auto& [kind, rows] : world)
        if (changed(kind, rows) && !SyncKind(kind, rows, written[kind]))
            return false;
    if (!transaction.Commit()) {
        lastError_ = db_.lastError();
        return false;
    }
    written_ = std::move(written);
    return true;
}

bool WorldDatabase::SyncKind(const std::string& kind, const Rows& rows,
                             std::map<std::string, Row>& written) {
    std::map<std::string, Row> now;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row tagged = Tagged(i, rows[i]);
        now[rows[i].key] = tagged;
        const auto before = written.find(rows[i].key);
        // Unchanged rows cost no write. Removing the first of three rows shifts the other two, so
        // both are written again with their new positions.
        if (before != written.end() && before->second == tagged)
            continue;
        device::SqliteDatabase::Statement upsert(
            db_,
            "INSERT INTO records (kind, key, position, record) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT (kind, key) DO UPDATE SET position = ?3, record = ?4");
        upsert.Bind(1, kind);
        upsert.Bind(2, rows[i].key);
        upsert.Bind(3, static_cast<std::int64_t>(i));
        upsert.Bind(4, rows[i].record);
        if (!upsert.Run()) {
            lastError_ = db_.lastError();
            return false;
        }
    }
    // Whatever was stored before but is not among the new rows has been removed from the world.
    for (const auto& [key, row] : written) {
        if (now.count(key) > 0)
            continue;
        device::SqliteDatabase::Statement remove(
            db_, "DELETE FROM records WHERE kind = ?1 AND key = ?2");
        remove.Bind(1, kind);
        remove.Bind(2, key);
        if (!remove.Run()) {
            lastError_ = db_.lastError();
            return false;
        }
    }
    written = std::move(now);
    return true;
}

}  // namespace localserver
