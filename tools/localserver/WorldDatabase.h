#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "device/SqliteDatabase.h"

namespace localserver {

// The server's world kept in one SQLite file between runs. The world is a
// set of record kinds (players, games, chat …), each a list of keyed records
// in a fixed order. Sync makes the file hold exactly the lists it is given,
// writing only the records that changed since the last Load or Sync, in one
// transaction; a failed Sync leaves the file as it was and is retried whole
// by the next one.
class WorldDatabase {
public:
    struct Row {
        std::string key;
        std::string record;  // the record's text (or bytes)
        bool operator==(const Row&) const = default;
    };
    using Rows = std::vector<Row>;
    using World = std::map<std::string, Rows>;  // kind -> its records in order

    // Opens (or creates) the file; fresh first removes the world it held.
    // False with lastError() set when it cannot be used.
    bool Open(const std::string& path, bool fresh);
    const std::string& lastError() const { return lastError_; }
    const std::string& path() const { return db_.path(); }

    // Every kind's records as the file holds them; they count as written.
    World Load();
    bool Sync(const World& world);

private:
    bool SyncKind(const std::string& kind, const Rows& rows, std::map<std::string, Row>& written);

    device::SqliteDatabase db_;
    // kind -> key -> (position-tagged) record as it stands in the file
    std::map<std::string, std::map<std::string, Row>> written_;
    std::string lastError_;
};

}  // namespace localserver
