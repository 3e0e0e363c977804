#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/JsonSchema.h"
#include "device/AppleSignIn.h"

// The stored Apple credentials. They hold the game server's refresh token and
// the last authorization code, so they live only in the protected save-game
// entry "apple_user_data" and their description never shows either value.
class AppleLoginData {
public:
    std::string UserId;
    std::string Email;
    std::string Fullname;
    std::string AuthorizationCode;
    std::string Error;
    // The last error the service reported; not stored.
    std::optional<device::AppleSignIn::Error> AppleError;

    const std::string& RefreshToken() const { return refreshToken_; }
    // Setting the refresh token saves the record at once.
    void set_RefreshToken(std::string token);
    // Only for reading the stored record: sets without saving.
    void LoadRefreshToken(std::string token) { refreshToken_ = std::move(token); }

    bool IsValid() const { return Error.empty() && !AppleError.has_value(); }
    bool HasRefreshToken() const { return !refreshToken_.empty(); }

    // Takes a newer answer of the service: the identity only when it changed
    // (the service sends e-mail and name only at the first sign-up), the code
    // and errors always; the refresh token stays. Then saves.
    void SmartMerge(const AppleLoginData& newData);
    // Empties the codes and errors and saves; the identity stays.
    void Dispose();

    std::string ToString() const;

    static const JsonSchema<AppleLoginData>& Schema();

private:
    std::string refreshToken_;
};
