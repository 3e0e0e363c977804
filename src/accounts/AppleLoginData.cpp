/*
 * Maps the credential record to its stored form and applies changes to it. Each changing method
 * here ends in AppleAuthenticationManager::SaveCredentials(), which writes the manager's cached
 * record, so a change reaches storage only when made on that object.
 */
#include "accounts/AppleLoginData.h"

#include "accounts/AppleAuthenticationManager.h"

// RefreshToken is bound to the field itself, so reading a stored record does not trigger the
// setter's save. AppleError is left out and is empty after a load.
const JsonSchema<AppleLoginData>& AppleLoginData::Schema() {
    static const JsonSchema<AppleLoginData> schema =
        JsonSchema<AppleLoginData>()
            .Member("UserId", &AppleLoginData::UserId)
            .Member("Email", &AppleLoginData::Email)
            .Member("Fullname", &AppleLoginData::Fullname)
            .Member("AuthorizationCode", &AppleLoginData::AuthorizationCode)
            .Member("RefreshToken", &AppleLoginData::refreshToken_)
            .Member("Error", &AppleLoginData::Error);
    return schema;
}

void AppleLoginData::set_RefreshToken(std::string token) {
    refreshToken_ = std::move(token);
    AppleAuthenticationManager::SaveCredentials();
}

void AppleLoginData::SmartMerge(const AppleLoginData& newData) {
    // For the same user, an empty e-mail or name means "not sent" and the stored value stays. For
    // another user, empty values overwrite too, or the new identity would carry the former user's
    // name.
    if (UserId == newData.UserId) {
        if (!newData.Email.empty())
            Email = newData.Email;
        if (!newData.Fullname.empty())
            Fullname = newData.Fullname;
    } else {
        UserId = newData.UserId;
        Email = newData.Email;
        Fullname = newData.Fullname;
    }
    AuthorizationCode = newData.AuthorizationCode;
    Error = newData.Error;
    AppleError = newData.AppleError;
    AppleAuthenticationManager::SaveCredentials();
}

// The record counts as valid afterwards, since its errors are gone, but
// CanLoginUsingRefreshToken() turns false.
void AppleLoginData::Dispose() {
    AuthorizationCode.clear();
    refreshToken_.clear();
    Error.clear();
    AppleError.reset();
    AppleAuthenticationManager::SaveCredentials();
}

std::string AppleLoginData::ToString() const {
    std::string appleError = AppleError
                                 ? std::string(device::AppleSignIn::ToString(AppleError->code)) +
                                       " " + AppleError->description
                                 : std::string("none");
    return "UserId: " + UserId + ", Fullname: " + Fullname + ", Email: " + Email +
           ", Error: " + Error + ", AppleError: " + appleError +
           ", has authorization code: " + (AuthorizationCode.empty() ? "False" : "True") +
           ", has refresh token: " + (refreshToken_.empty() ? "False" : "True");
}
