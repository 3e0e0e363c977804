#pragma once

#include <string>

#include "data/JsonSchema.h"

// The stored e-mail login. It holds a password, so it lives only in a
// protected save-game entry and is never logged.
class EmailCredentials {
public:
    std::string Email;
    std::string Password;

    static const JsonSchema<EmailCredentials>& Schema();
};
