#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

// The phone's Sign in with Apple service. Its answers are queued and handed
// over only by Update(), which the app calls once a frame, so they arrive on
// the main thread.
class AppleSignIn {
public:
    // Apple's authorization error codes.
    enum class ErrorCode : std::int32_t {
        Unknown = 1000,
        Canceled = 1001,
        InvalidResponse = 1002,
        NotHandled = 1003,
        Failed = 1004,
    };
    enum class CredentialState : std::int32_t {
        Revoked = 0,
        Authorized = 1,
        NotFound = 2,
        Transferred = 3,
    };
    enum class CredentialKind { AppleId, Password };

    struct Error {
        ErrorCode code = ErrorCode::Unknown;
        std::string description;
    };

    struct Credential {
        CredentialKind kind = CredentialKind::AppleId;
        std::string user;
        int realUserStatus = 0;
        std::vector<std::uint8_t> identityToken;
        std::vector<std::uint8_t> authorizationCode;
        std::vector<std::string> authorizedScopes;
        std::optional<std::string> email;
        // The full name in its short localised form.
        std::optional<std::string> fullName;
        std::string password;  // password credentials only
    };

    struct LoginOptions {
        bool fullName = false;
        bool email = false;
    };

    using CredentialCallback = std::function<void(const Credential&)>;
    using ErrorCallback = std::function<void(const Error&)>;

    virtual ~AppleSignIn() = default;
    // The simulator, which reports the service as unsupported until told
    // otherwise (as on a desktop).
    static std::shared_ptr<AppleSignIn> CreateDefault();

    virtual bool IsSupported() const = 0;
    virtual void GetCredentialState(const std::string& userId,
                                    std::function<void(CredentialState)> onState,
                                    ErrorCallback onError) = 0;
    virtual void LoginWithAppleId(const LoginOptions& options, const std::string& nonce,
                                  const std::string& state, CredentialCallback onCredential,
                                  ErrorCallback onError) = 0;
    virtual void QuickLogin(CredentialCallback onCredential, ErrorCallback onError) = 0;
    virtual void SetCredentialsRevokedCallback(
        std::function<void(const std::string&)> onRevoked) = 0;
    // Delivers the answers that are due.
    virtual void Update() = 0;

    static const char* ToString(ErrorCode code);
    static const char* ToString(CredentialState state);
};

}  // namespace device
