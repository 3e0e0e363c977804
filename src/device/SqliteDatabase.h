#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace device {

// One SQLite file in WAL mode with full syncs, so that a committed
// transaction survives a crash of the process and an interrupted one leaves
// the previous state. Every value reaches SQL through bound parameters.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // Reads what an owner needs of a file before anything is written into
    // it; false when the file cannot be read as the owner expects.
    using FirstRead = std::function<bool(SqliteDatabase&)>;

    // Opens (or creates) the file and its parent folder. False with
    // lastError() set when the file cannot be opened, is not a database, is
    // a damaged one or fails `firstRead` (nothing is then written into it).
    bool Open(const std::string& path, const FirstRead& firstRead = {});
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

    // Runs statements that take no parameters (schema, pragmas).
    bool Exec(std::string_view sql);

    // Whether a table (or view) of that name is there as statements find
    // it: the database names a table by its schema's CREATE statement, not
    // by the name column a damaged or hand-edited file may spell otherwise.
    bool HasTable(std::string_view name);

    // A prepared statement; bind with 1-based indices, then Step.
    class Statement {
    public:
        Statement(SqliteDatabase& db, std::string_view sql);
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        // False when it could not be prepared, and once a step has failed:
        // a loop over rows that ends early on a damaged file is no success.
        bool ok() const { return stmt_ != nullptr && !failed_; }
        void Bind(int index, std::string_view text);
        void Bind(int index, std::int64_t value);
        void BindBlob(int index, const std::vector<unsigned char>& bytes);
        // True while a row is available; false when done or on error.
        bool StepRow();
        // Runs a statement that returns no rows; false on error.
        bool Run();
        std::string ColumnText(int column) const;
        std::int64_t ColumnInt(int column) const;
        std::vector<unsigned char> ColumnBlob(int column) const;
        bool ColumnIsNull(int column) const;

    private:
        SqliteDatabase& db_;
        sqlite3_stmt* stmt_ = nullptr;
        bool failed_ = false;
    };

    // BEGIN IMMEDIATE ... COMMIT; a transaction that is not committed rolls
    // back when it goes out of scope.
    class Transaction {
    public:
        explicit Transaction(SqliteDatabase& db);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool began() const { return began_; }
        bool Commit();

    private:
        SqliteDatabase& db_;
        bool began_ = false;
        bool done_ = false;
    };

private:
    bool IsIntact();
    void Fail(std::string_view what);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string lastError_;
};

}  // namespace device
