#pragma once

#include <ctime>
#include <string>

#include "data/DateTime.h"
#include "data/JsonSchema.h"

// One chat message.
class ChatData {
public:
    std::string id;
    std::string from;
    std::string to;
    DateTime timestamp;
    bool read = false;
    std::string message;
    // Client state: the chat row must be measured again.
    bool HasPendingSizeChange = true;
    bool PlayerIsSender = false;

    std::tm localTimestamp() const { return timestamp.ToLocalTime(); }
    // {"id", "from", "to", "read", "message", "PlayerIsSender", "HasPendingSizeChange"}
    std::string ToString() const;

    static const JsonSchema<ChatData>& Schema();
};
