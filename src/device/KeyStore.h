#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// Symmetric secret keys by alias, kept where only this user can read them.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    // Key files under the user's configuration folder (see FileKeyStore).
    static std::shared_ptr<KeyStore> CreateDefault();

    // The key of the alias, created (size bytes of random) on first use.
    // Nothing when the key cannot be read or made safely; the reason is in
    // lastError().
    virtual std::optional<std::vector<unsigned char>> GetOrCreateKey(std::string_view alias,
                                                                     std::size_t size) = 0;
    virtual bool DeleteKey(std::string_view alias) = 0;
    virtual const std::string& lastError() const = 0;
};

}  // namespace device
