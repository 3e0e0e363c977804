#pragma once

#include <string>

#include "device/KeyStore.h"

namespace device {

// The desktop key store: one file per alias in a folder of its own, outside
// the app's data folder. The folder is made 0700 and each key file 0600; a key
// file that another user could read or change, that is not a plain file or
// that does not belong to this user is refused rather than used.
class FileKeyStore : public KeyStore {
public:
    explicit FileKeyStore(std::string folder);

    std::optional<std::vector<unsigned char>> GetOrCreateKey(std::string_view alias,
                                                             std::size_t size) override;
    bool DeleteKey(std::string_view alias) override;
    const std::string& lastError() const override { return lastError_; }

    const std::string& folder() const { return folder_; }
    // $XDG_CONFIG_HOME/<app>/keys, or ~/.config/<app>/keys.
    static std::string DefaultFolder(const std::string& appIdentifier);

private:
    bool EnsureFolder();
    std::optional<std::vector<unsigned char>> ReadKey(const std::string& file, std::size_t size);
    std::optional<std::vector<unsigned char>> CreateKey(const std::string& file, std::size_t size);
    std::optional<std::string> FileOf(std::string_view alias);

    std::string folder_;
    std::string lastError_;
};

}  // namespace device
