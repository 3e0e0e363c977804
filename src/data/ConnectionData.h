/*
 * Holds one from/to pair, its two times as unparsed text, and an eligible flag that starts false.
 */
#pragma once

#include <string>

#include "data/JsonSchema.h"

// A friendship between two users.
class ConnectionData {
public:
    std::string from;
    std::string to;
    std::string created_at;
    std::string updated_at;
    bool eligible = false;

    static const JsonSchema<ConnectionData>& Schema();
};
