#include "localserver/Credentials.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace localserver {

namespace {

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string RandomHex(size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

}  // namespace

std::string Credentials::HashPassword(const std::string& password) {
    EnsureSodium();
    char hash[crypto_pwhash_STRBYTES];
    // The interactive limits: a sign-in costs tens of milliseconds, which a
    // test and demo server can afford.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool Credentials::VerifyPassword(const std::string& storedHash, const std::string& password) {
    EnsureSodium();
    if (storedHash.empty())
        return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

std::string Credentials::RandomToken() {
    return RandomHex(32);
}

std::string Credentials::TokenKey(const std::string& token) {
    EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string Credentials::RandomId() {
    const std::string hex = RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

unsigned Credentials::RandomBelow(unsigned bound) {
    EnsureSodium();
    return bound == 0 ? 0 : randombytes_uniform(bound);
}

}  // namespace localserver
