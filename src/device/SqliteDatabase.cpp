#include "device/SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>

namespace device {

SqliteDatabase::~SqliteDatabase() {
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
}

void SqliteDatabase::Fail(std::string_view what) {
    lastError_ = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "no database");
}

bool SqliteDatabase::Open(const std::string& path, const FirstRead& firstRead) {
    path_ = path;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Fail("cannot open " + path);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // The check is the first statement that reads the file, so a file that
    // is not a database is found here, and a damaged one (or one its owner
    // cannot read) before anything, the journal mode included, is written.
    // It is the whole check, indexes against their tables included: a row
    // its key's index misses would take a save as done and never read back.
    if (!IsIntact() || (firstRead && !firstRead(*this)) || !Exec("PRAGMA journal_mode=WAL") ||
        !Exec("PRAGMA synchronous=FULL")) {
        const std::string error = lastError_;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        lastError_ = error;
        return false;
    }
    // The check read every page into the cache; what the owner reads or
    // writes later comes back from the file as it needs it.
    sqlite3_db_release_memory(db_);
    return true;
}

bool SqliteDatabase::IsIntact() {
    // The file's own schema only: the whole check of every attached schema
    // would set up the empty temporary one too, with a page cache of its own.
    Statement check(*this, "PRAGMA main.integrity_check(1)");
    if (!check.StepRow())
        return false;
    if (check.ColumnText(0) != "ok") {
        lastError_ = "damaged database " + path_ + ": " + check.ColumnText(0);
        return false;
    }
    return true;
}

void SqliteDatabase::Close() {
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteDatabase::Exec(std::string_view sql) {
    if (db_ == nullptr) {
        lastError_ = "database not open";
        return false;
    }
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        lastError_ = text + ": " + (message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDatabase::HasTable(std::string_view name) {
    if (db_ == nullptr)
        return false;
    std::string quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    // A statement that reads nothing prepares only where the name resolves.
    const std::string probe = "SELECT 1 FROM " + quoted + " LIMIT 0";
    sqlite3_stmt* stmt = nullptr;
    const bool found = sqlite3_prepare_v2(db_, probe.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return found;
}

SqliteDatabase::Statement::Statement(SqliteDatabase& db, std::string_view sql) : db_(db) {
    if (db.db_ == nullptr) {
        db.lastError_ = "database not open";
        return;
    }
    if (sqlite3_prepare_v2(db.db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        db.Fail("cannot prepare statement");
        stmt_ = nullptr;
    }
}

SqliteDatabase::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void SqliteDatabase::Statement::Bind(int index, std::string_view text) {
    if (stmt_ != nullptr)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
}

void SqliteDatabase::Statement::Bind(int index, std::int64_t value) {
    if (stmt_ != nullptr)
        sqlite3_bind_int64(stmt_, index, value);
}

void SqliteDatabase::Statement::BindBlob(int index, const std::vector<unsigned char>& bytes) {
    if (stmt_ != nullptr)
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
}

bool SqliteDatabase::Statement::StepRow() {
    if (stmt_ == nullptr)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        db_.Fail("statement failed");
    }
    return false;
}

bool SqliteDatabase::Statement::Run() {
    if (stmt_ == nullptr)
        return false;
    const int rc = sqlite3_step(stmt_);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        db_.Fail("statement failed");
    // Ready to be bound and run again.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return ok;
}

std::string SqliteDatabase::Statement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::int64_t SqliteDatabase::Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::vector<unsigned char> SqliteDatabase::Statement::ColumnBlob(int column) const {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes != nullptr ? std::vector<unsigned char>(bytes, bytes + size)
                            : std::vector<unsigned char>();
}

bool SqliteDatabase::Statement::ColumnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : db_(db) {
    began_ = db.Exec("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
    if (began_ && !done_)
        db_.Exec("ROLLBACK");
}

bool SqliteDatabase::Transaction::Commit() {
    if (!began_ || done_)
        return false;
    if (!db_.Exec("COMMIT"))
        return false;
    done_ = true;
    return true;
}

}  // namespace device
