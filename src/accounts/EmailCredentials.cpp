/*
 * Maps both credential fields to their JSON names in one shared schema, built on first use.
 */
#include "accounts/EmailCredentials.h"

const JsonSchema<EmailCredentials>& EmailCredentials::Schema() {
    static const JsonSchema<EmailCredentials> schema =
        JsonSchema<EmailCredentials>()
            .Member("Email", &EmailCredentials::Email)
            .Member("Password", &EmailCredentials::Password);
    return schema;
}
