/*
 * Makes and checks password hashes, tokens, signatures and ids, with libsodium doing the
 * cryptography. Methods that call the library directly run EnsureSodium first; RandomToken and
 * RandomId get there through RandomHex. Nothing is remembered between calls except the result of
 * that start-up, so the caller has to keep the hash, key or token that a later check needs.
 */
#include "localserver/Credentials.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <stdexcept>
#include <vector>

namespace localserver {

namespace {

void EnsureSodium() {
    // Runs once, even with several threads calling, and a failure sticks: later calls throw too.
    // sodium_init returns 1 when the library was already initialised, hence the test for not
    // negative.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string RandomHex(size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing zero byte, so the buffer has one extra place, which is
    // dropped again below.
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
    // The text holds the salt and the limits beside the hash, so VerifyPassword needs nothing
    // else.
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
    // No salt or key goes in: the same token must give the same 64 digits each time, or it could
    // not be looked up.
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string Credentials::KeptSecret(const std::string& path) {
    std::ifstream in(path);
    std::string kept;
    std::getline(in, kept);
    // Only the form RandomToken makes is accepted, 64 lower-case hex digits. A missing, empty or
    // damaged file falls through and gets a new secret.
    if (kept.size() == 64 && kept.find_first_not_of("0123456789abcdef") == std::string::npos)
        return kept;
    const std::string secret = RandomToken();
    // The secret is written beside the real file and then renamed over it, so a reader of path
    // does not meet a half-written one.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written =
        fd >= 0 && ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    if (fd >= 0)
        ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot keep a secret in " + path);
    return secret;
}

bool Credentials::VerifySignature(const std::string& key, const std::string& text,
                                  const std::string& signature) {
    EnsureSodium();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    size_t length = 0;
    // Exactly two digits per byte are required, so mac is completely filled before it is compared.
    if (signature.size() != sizeof mac * 2 ||
        sodium_hex2bin(mac, sizeof mac, signature.data(), signature.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != sizeof mac)
        return false;
    unsigned char expected[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()),
                                  text.size());
    crypto_auth_hmacsha256_final(&state, expected);
    return sodium_memcmp(mac, expected, sizeof mac) == 0;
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
