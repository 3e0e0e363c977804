#pragma once

#include <string>

// The signed-in player's record, reduced to what the analytics and remote-log
// bridges read (the account's id); the full record comes with the user records.
class UserFullData {
public:
    struct Account {
        std::string id;
    };
    Account user;
};
