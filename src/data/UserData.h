#pragma once

#include <string>

#include "data/BaseUserData.h"

// The player's own account, as the sign-in answer and the profile requests send it.
class UserData : public BaseUserData {
public:
    std::string country;
    std::string email;
    bool email_consent = false;
    bool european_citizen = false;
    bool personalized_ads = false;
    bool terms_accepted = false;
    // The sign-in kind's name in lower case.
    std::string user_type;
    std::string apple_id;
    std::string facebook_id;
    bool facebook_connected = false;
    std::string role;
    std::string locale;
    std::string created_at;
    std::string updated_at;

    Json ToJson() const override;
    static const JsonSchema<UserData>& Schema();
};
