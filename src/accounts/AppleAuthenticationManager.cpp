/*
 * Keeps one cached Apple credential record in step with protected storage and runs sign-in against
 * the phone's service. Start() has to obtain the service first; without it the login steps return
 * and announce nothing. Login() checks the stored user's state when the record is valid, then
 * takes the quick login or the full dialog; otherwise it opens the dialog at once. A received
 * credential is merged into the cached record and saved before the event is raised. Login errors
 * are saved in that record too, which makes it invalid and sends the next Login() to the dialog.
 */
#include "accounts/AppleAuthenticationManager.h"

#include <exception>
#include <utility>

#include "data/JsonRecord.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

using Apple = device::AppleSignIn;

engine::Event<std::shared_ptr<AppleLoginData>>
    AppleAuthenticationManager::OnAppleCredentialsReceive;

namespace {

// The one record shared by all the static methods. Null means either not loaded yet or nothing
// usable stored, so read it through AppleCredentials() unless a load from the store is unwanted.
std::shared_ptr<AppleLoginData> credentials;

engine::StaticReset reset{[] {
    credentials.reset();
    AppleAuthenticationManager::OnAppleCredentialsReceive.Clear();
}};

void DebugLog(const std::string& text) {
    engine::Debug::Log("Apple Manager :: " + text);
}

void Warning(const std::string& text) {
    engine::Debug::LogWarning("Apple Manager :: " + text);
}

std::string Describe(const Apple::Error& error) {
    return std::string(Apple::ToString(error.code)) + " " + error.description;
}

// Returns null for a missing entry, a failed load and unreadable text alike. The last two are
// logged, and the stored entry is left in place.
std::shared_ptr<AppleLoginData> LoadStored() {
    device::SaveGameStore& store = device::Services::Get<device::SaveGameStore>();
    if (!store.Exists(AppleAuthenticationManager::APPLE_USER_DATA_KEY))
        return nullptr;
    std::optional<std::string> text =
        store.LoadProtected(AppleAuthenticationManager::APPLE_USER_DATA_KEY);
    if (!text) {
        engine::Debug::LogError("Apple Manager :: Couldn't load Apple credentials: " +
                                store.lastError());
        return nullptr;
    }
    try {
        auto data = std::make_shared<AppleLoginData>();
        JsonRecord::PopulateFromText(*text, *data);
        return data;
    } catch (const std::exception& exception) {
        engine::Debug::LogError(std::string("Apple Manager :: Couldn't read Apple credentials: ") +
                                exception.what());
        return nullptr;
    }
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::shared_ptr<AppleLoginData> AppleAuthenticationManager::AppleCredentials() {
    // A null result is not remembered: while nothing usable is stored, every call goes back to the
    // store.
    if (!credentials)
        credentials = LoadStored();
    return credentials;
}

void AppleAuthenticationManager::set_AppleCredentials(std::shared_ptr<AppleLoginData> data) {
    // Uses the cached variable and not AppleCredentials(), so a record about to be deleted is not
    // loaded just for the log. The entry has to go as well, or the next AppleCredentials() would
    // bring the old record back.
    if (!data) {
        DebugLog("Delete cached Apple credentials: " +
                 (credentials ? credentials->ToString() : std::string("none")));
        credentials.reset();
        device::Services::Get<device::SaveGameStore>().Delete(APPLE_USER_DATA_KEY);
        return;
    }
    std::shared_ptr<AppleLoginData> current = AppleCredentials();
    // Merging keeps the existing object, so pointers handed out earlier stay current, and it keeps
    // the refresh token, which a freshly parsed record lacks. SmartMerge() saves by itself.
    // Passing the cached record itself skips the merge and just saves it.
    if (current && current != data) {
        current->SmartMerge(*data);
        return;
    }
    credentials = std::move(data);
    SaveCredentials();
}

void AppleAuthenticationManager::SaveCredentials() {
    if (!credentials)
        return;
    DebugLog("Saving Apple credentials. " + credentials->ToString());
    device::SaveGameStore& store = device::Services::Get<device::SaveGameStore>();
    if (!store.SaveProtected(APPLE_USER_DATA_KEY, JsonRecord::ToIndentedText(*credentials)))
        engine::Debug::LogError("Apple Manager :: Couldn't save Apple credentials: " +
                                store.lastError());
}

bool AppleAuthenticationManager::IsSupported() {
    return device::Services::Get<Apple>().IsSupported();
}

// Valid means that no error is recorded, not that the service still accepts the user; Login() asks
// the service about that.
bool AppleAuthenticationManager::HasValidCredentials() {
    if (!IsSupported())
        return false;
    std::shared_ptr<AppleLoginData> data = AppleCredentials();
    return data && data->IsValid();
}

bool AppleAuthenticationManager::CanLoginUsingRefreshToken() {
    return HasValidCredentials() && AppleCredentials()->HasRefreshToken();
}

bool AppleAuthenticationManager::CanUseAppleLogin() {
    if (!IsSupported())
        return false;
    AppleAuthenticationManager* manager = Instance();
    return manager != nullptr && manager->_appleAuthManager != nullptr;
}

void AppleAuthenticationManager::Start() {
    if (IsSupported())
        _appleAuthManager = device::Services::Shared<Apple>();
    if (!_appleAuthManager)
        return;
    // The callback uses static members alone, so it captures no component. Revocation deletes the
    // stored record, which leaves the next Login() with the full dialog.
    _appleAuthManager->SetCredentialsRevokedCallback([](const std::string& text) {
        DebugLog("Received revoked callback " + text);
        set_AppleCredentials(nullptr);
    });
}

void AppleAuthenticationManager::Update() {
    if (_appleAuthManager)
        _appleAuthManager->Update();
}

void AppleAuthenticationManager::Login() {
    bool valid = HasValidCredentials();
    DebugLog("HasValidCredentials: " + Bool(valid));
    if (valid)
        CheckCredentialStatusForUserId(AppleCredentials()->UserId);
    else
        AppleSignIn();
}

void AppleAuthenticationManager::CheckCredentialStatusForUserId(const std::string& appleUserId) {
    if (!_appleAuthManager)
        return;
    // The answer may come after this component is gone, so each callback holds a Ref and tests it
    // before calling a member.
    engine::Ref<AppleAuthenticationManager> self(this);
    _appleAuthManager->GetCredentialState(
        appleUserId,
        [self, appleUserId](Apple::CredentialState state) {
            if (!self)
                return;
            DebugLog("Apple Credentials Status for user: " + appleUserId +
                     ", is: " + Apple::ToString(state));
            switch (state) {
                case Apple::CredentialState::Revoked:
                // The stored user can no longer log in quietly, so the player has to go through
                // the dialog. For example, a stored user whose state comes back as Revoked leads
                // to AppleSignIn(), while Authorized leads to QuickLogin().
                case Apple::CredentialState::NotFound:
                    self->AppleSignIn();
                    break;
                case Apple::CredentialState::Authorized:
                    self->QuickLogin();
                    break;
                case Apple::CredentialState::Transferred: {
                    // Neither login applies to a transferred account; end the
                    // attempt as a failure rather than leave it unanswered.
                    auto transferred = std::make_shared<AppleLoginData>();
                    // This goes into a separate record and the stored one stays unchanged, so a
                    // later Login() asks for the state again.
                    transferred->Error = Apple::ToString(state);
                    OnAppleCredentialsReceive(transferred);
                    break;
                }
            }
        },
        [self](const Apple::Error& error) {
            if (!self)
                return;
            // Failing to learn the state does not end the attempt: the error is just logged, the
            // stored record stays valid and the dialog decides the outcome.
            Warning("Error while trying to get credential state " + Describe(error));
            self->AppleSignIn();
        });
}

void AppleAuthenticationManager::AppleSignIn() {
    DebugLog("Apple Sing In");
    if (!_appleAuthManager)
        return;
    engine::Ref<AppleAuthenticationManager> self(this);
    Apple::LoginOptions options;
    options.fullName = true;
    options.email = true;
    _appleAuthManager->LoginWithAppleId(
        options, "", "",
        [self](const Apple::Credential& credential) {
            if (!self)
                return;
            if (credential.kind != Apple::CredentialKind::AppleId) {
                // Only an Apple ID credential signs in; answer the attempt.
                auto unparsed = std::make_shared<AppleLoginData>();
                unparsed->Error = CREDENTIALS_NOT_PARSED;
                OnAppleCredentialsReceive(unparsed);
                return;
            }
            std::shared_ptr<AppleLoginData> parsed = ParseAppleCredential(&credential);
            // Store first, then announce, so that a subscriber reading AppleCredentials() already
            // sees the new sign-in. Subscribers get the parsed record, which is the cached object
            // itself if none existed before; otherwise it is a separate one without the refresh
            // token.
            set_AppleCredentials(parsed);
            OnAppleCredentialsReceive(parsed);
        },
        [self](const Apple::Error& error) {
            if (self)
                self->RecordError(error, "Sign in with Apple failed ");
        });
}

void AppleAuthenticationManager::QuickLogin() {
    DebugLog("Apple Quick Login");
    if (!_appleAuthManager)
        return;
    engine::Ref<AppleAuthenticationManager> self(this);
    _appleAuthManager->QuickLogin(
        [self](const Apple::Credential& credential) {
            if (self)
                self->CredentialReceived(credential);
        },
        [self](const Apple::Error& error) {
            if (self)
                self->RecordError(error, "Error while trying to get credential state ");
        });
}

void AppleAuthenticationManager::CredentialReceived(const Apple::Credential& credential) {
    if (credential.kind == Apple::CredentialKind::AppleId) {
        set_AppleCredentials(ParseAppleCredential(&credential));
        // Announces the cached record after the merge, not the parsed one, so subscribers also see
        // the kept refresh token and any e-mail or name that this answer left out.
        OnAppleCredentialsReceive(AppleCredentials());
        return;
    }
    if (std::shared_ptr<AppleLoginData> stored = AppleCredentials()) {
        // Marks the stored record invalid, so the next Login() opens the dialog and does not
        // repeat the quick login.
        stored->Error = CREDENTIALS_NOT_PARSED;
        SaveCredentials();
    }
    auto unparsed = std::make_shared<AppleLoginData>();
    unparsed->Error = CREDENTIALS_NOT_PARSED;
    OnAppleCredentialsReceive(unparsed);
}

// Shared failure path of the dialog and the quick login. The error goes into the stored record, if
// there is one, and into a new record for the event, so subscribers hear of the failure even when
// nothing is stored. The error code's text survives a restart through Error, while AppleError
// lasts only in memory.
void AppleAuthenticationManager::RecordError(const Apple::Error& error,
                                             const std::string& warning) {
    Warning(warning + Describe(error));
    if (std::shared_ptr<AppleLoginData> stored = AppleCredentials()) {
        stored->AppleError = error;
        stored->Error = Apple::ToString(error.code);
        SaveCredentials();
    }
    auto failed = std::make_shared<AppleLoginData>();
    failed->AppleError = error;
    failed->Error = Apple::ToString(error.code);
    OnAppleCredentialsReceive(failed);
}

// Copies a credential into a new record without storing or announcing it. For a kind other than an
// Apple ID the record comes back empty and would still pass IsValid(), so callers check the kind
// beforehand.
std::shared_ptr<AppleLoginData> AppleAuthenticationManager::ParseAppleCredential(
    const Apple::Credential* credential) {
    if (credential == nullptr) {
        DebugLog("NO CREDENTIALS RECEIVED");
        return nullptr;
    }
    auto data = std::make_shared<AppleLoginData>();
    std::string summary;
    if (credential->kind == Apple::CredentialKind::AppleId) {
        data->UserId = credential->user;
        data->AuthorizationCode.assign(credential->authorizationCode.begin(),
                                       credential->authorizationCode.end());
        if (credential->email)
            data->Email = *credential->email;
        if (credential->fullName)
            data->Fullname = *credential->fullName;
        std::string scopes;
        for (const std::string& scope : credential->authorizedScopes)
            scopes += (scopes.empty() ? "" : ", ") + scope;
        // The log line gives just the presence and byte count of the token and the code, never
        // their contents.
        summary = "user: " + credential->user +
                  ", real user status: " + std::to_string(credential->realUserStatus) +
                  ", identity token: " + Bool(!credential->identityToken.empty()) + " (" +
                  std::to_string(credential->identityToken.size()) + " bytes)" +
                  ", authorization code: " + Bool(!credential->authorizationCode.empty()) + " (" +
                  std::to_string(credential->authorizationCode.size()) + " bytes)" + ", scopes: [" +
                  scopes + "]" + ", email: " + Bool(credential->email.has_value()) +
                  ", full name: " + Bool(credential->fullName.has_value());
    } else {
        summary = "a credential other than an Apple ID (" + credential->user + ")";
    }
    DebugLog("Apple credentials: " + summary);
    return data;
}
