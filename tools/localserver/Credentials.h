#pragma once

#include <string>

namespace localserver {

// Secrets of the accounts: passwords are kept only as salted hashes
// (Argon2id through libsodium) and tokens are random.
class Credentials {
public:
    // The hash to store for a password; empty when hashing failed.
    static std::string HashPassword(const std::string& password);
    static bool VerifyPassword(const std::string& storedHash, const std::string& password);
    // 32 random bytes as hex: access and refresh tokens.
    static std::string RandomToken();
    // What a token is filed under: its hash, so the server keeps no usable
    // token in its tables.
    static std::string TokenKey(const std::string& token);
    // The random secret kept in the file (owner-only), made there first
    // when the file holds none; throws std::runtime_error when it cannot be kept.
    static std::string KeptSecret(const std::string& path);
    // Whether signature is the hex HMAC-SHA256 of text under key (in
    // constant time).
    static bool VerifySignature(const std::string& key, const std::string& text,
                                const std::string& signature);
    // A random id in the 8-4-4-4-12 hex form the API uses.
    static std::string RandomId();
    // A uniform random number in [0, bound).
    static unsigned RandomBelow(unsigned bound);
};

}  // namespace localserver
