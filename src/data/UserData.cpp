/*
 * Binds the account's fields to JSON on top of those BaseUserData describes, and writes the record
 * through JsonRecord. A field added to the class needs an entry here as well before it is read or
 * written.
 */
#include "data/UserData.h"

#include "data/JsonRecord.h"

const JsonSchema<UserData>& UserData::Schema() {
    // The static is initialised once, even if several threads make the first call together, so the
    // returned reference stays good until the program ends.
    static const JsonSchema<UserData> schema =
        JsonSchema<UserData>()
            .Inherit<BaseUserData>()
            .Member("country", &UserData::country)
            .Member("email", &UserData::email)
            .Member("email_consent", &UserData::email_consent)
            .Member("european_citizen", &UserData::european_citizen)
            .Member("personalized_ads", &UserData::personalized_ads)
            .Member("terms_accepted", &UserData::terms_accepted)
            .Member("user_type", &UserData::user_type)
            .Member("apple_id", &UserData::apple_id)
            .Member("facebook_id", &UserData::facebook_id)
            .Member("facebook_connected", &UserData::facebook_connected)
            .Member("role", &UserData::role)
            .Member("locale", &UserData::locale)
            .Member("created_at", &UserData::created_at)
            .Member("updated_at", &UserData::updated_at);
    return schema;
}

Json UserData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
