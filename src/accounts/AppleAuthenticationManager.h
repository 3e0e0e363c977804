#pragma once

#include <memory>
#include <string>

#include "accounts/AppleLoginData.h"
#include "core/Singleton.h"
#include "device/AppleSignIn.h"
#include "engine/Event.h"

// The wrapper of the phone's Sign in with Apple service: keeps the player's
// Apple credentials in the protected save-game entry "apple_user_data", asks
// the state of a known Apple user, runs the quick login or the full dialog and
// announces every credential or error through one event.
class AppleAuthenticationManager : public Singleton<AppleAuthenticationManager> {
public:
    static constexpr const char* APPLE_USER_DATA_KEY = "apple_user_data";
    static constexpr const char* CREDENTIALS_NOT_PARSED = "Credentials couldn't be parsed!";

    // The record in memory, loaded from the store on first use.
    static std::shared_ptr<AppleLoginData> AppleCredentials();
    // Null drops the record and deletes the entry; a record is merged into
    // the one in memory, or becomes it and is saved.
    static void set_AppleCredentials(std::shared_ptr<AppleLoginData> data);
    static void SaveCredentials();

    static bool HasValidCredentials();
    static bool CanLoginUsingRefreshToken();
    static bool CanUseAppleLogin();

    // Raised with the outcome of every dialog and quick login.
    static engine::Event<std::shared_ptr<AppleLoginData>> OnAppleCredentialsReceive;

    void Login();
    void CheckCredentialStatusForUserId(const std::string& appleUserId);
    void AppleSignIn();
    void QuickLogin();
    static std::shared_ptr<AppleLoginData> ParseAppleCredential(
        const device::AppleSignIn::Credential* credential);

protected:
    void Start() override;
    void Update() override;

private:
    static bool IsSupported();
    void RecordError(const device::AppleSignIn::Error& error, const std::string& warning);
    void CredentialReceived(const device::AppleSignIn::Credential& credential);

    std::shared_ptr<device::AppleSignIn> _appleAuthManager;
};
