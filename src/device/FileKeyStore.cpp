/*
 * Keeps random keys in files, one per alias. GetOrCreateKey turns the alias into a path, checks
 * the folder, then reads the existing file or, only if there is none, creates one. CreateKey fills
 * a temporary file and links it to its final name; unlike a rename, link() never replaces a key
 * that is already there. Failures come back as an empty optional or false with the reason in
 * lastError_, which success does not clear, so it means something only after a failed call.
 */
#include "device/FileKeyStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Application.h"

namespace device {

namespace {

// The alias becomes part of a file name, so a slash or a leading dot is refused: "a/b" and "../a"
// fail, "save-1.v2" passes.
bool IsSafeAlias(std::string_view alias) {
    if (alias.empty() || alias.size() > 64 || alias.front() == '.')
        return false;
    for (char c : alias) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return true;
}

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// write() may take only a part: if it accepts 20 of 32 bytes, the loop goes on with the last 12.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::shared_ptr<KeyStore> KeyStore::CreateDefault() {
    return std::make_shared<FileKeyStore>(
        FileKeyStore::DefaultFolder(engine::Application::identifier()));
}

FileKeyStore::FileKeyStore(std::string folder) : folder_(std::move(folder)) {}

std::string FileKeyStore::DefaultFolder(const std::string& appIdentifier) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative or empty XDG_CONFIG_HOME is ignored. With HOME=/home/me and the identifier "game"
    // the result is then /home/me/.config/game/keys.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "/tmp") + "/.config";
    }
    return base + "/" + appIdentifier + "/keys";
}

std::optional<std::string> FileKeyStore::FileOf(std::string_view alias) {
    if (!IsSafeAlias(alias)) {
        lastError_ = "key alias not allowed: " + std::string(alias);
        return std::nullopt;
    }
    return folder_ + "/" + std::string(alias) + ".key";
}

bool FileKeyStore::EnsureFolder() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    struct stat info {};
    // The lstat decides whether the folder is there, which is why ec is not looked at. It does not
    // follow links, so a symbolic link in the folder's place is refused.
    if (::lstat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        lastError_ = "key folder is not a folder: " + folder_;
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        lastError_ = "key folder belongs to another user: " + folder_;
        return false;
    }
    // Mode 0755 leaves 055 under the mask and is narrowed to 0700; 0700 leaves nothing and needs
    // no call.
    if ((info.st_mode & 077) != 0 && ::chmod(folder_.c_str(), 0700) != 0) {
        lastError_ = ErrnoText("cannot restrict key folder " + folder_);
        return false;
    }
    return true;
}

std::optional<std::vector<unsigned char>> FileKeyStore::GetOrCreateKey(std::string_view alias,
                                                                       std::size_t size) {
    const std::optional<std::string> file = FileOf(alias);
    if (!file || !EnsureFolder())
        return std::nullopt;
    struct stat info {};
    if (::lstat(file->c_str(), &info) == 0)
        return ReadKey(*file, size);
    // Only a name that does not exist may lead to a new key. Creating one after any other error
    // could give the caller a different key while the old one still exists.
    if (errno != ENOENT) {
        lastError_ = ErrnoText("cannot read key file " + *file);
        return std::nullopt;
    }
    return CreateKey(*file, size);
}

std::optional<std::vector<unsigned char>> FileKeyStore::ReadKey(const std::string& file,
                                                                std::size_t size) {
    // The checks below use the open descriptor, so they describe the very file that is read, even
    // if the name is changed meanwhile. O_NOFOLLOW makes opening a symbolic link fail.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = ErrnoText("cannot open key file " + file);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::vector<unsigned char>> key;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lastError_ = "key file is not a plain file: " + file;
    } else if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        lastError_ = "key file is open to other users (needs owner-only 0600): " + file;
    } else if (static_cast<std::size_t>(info.st_size) != size) {
        lastError_ = "key file has the wrong size: " + file;
    } else {
        std::vector<unsigned char> bytes(size);
        if (::read(fd, bytes.data(), size) == static_cast<ssize_t>(size))
            key = std::move(bytes);
        else
            lastError_ = ErrnoText("cannot read key file " + file);
    }
    ::close(fd);
    return key;
}

std::optional<std::vector<unsigned char>> FileKeyStore::CreateKey(const std::string& file,
                                                                  std::size_t size) {
    // This must come before randombytes_buf. It returns 1 when the library is already initialised,
    // so only a negative result is a failure.
    if (sodium_init() < 0) {
        lastError_ = "libsodium could not start";
        return std::nullopt;
    }
    std::vector<unsigned char> key(size);
    randombytes_buf(key.data(), key.size());
    // Written to a private temporary first and renamed into place, so the key
    // file is never seen half-written and is 0600 from its first byte.
    const std::string temporary = file + ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL insists on a new file, so the 0600 applies; an existing file would keep its own mode.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        lastError_ = ErrnoText("cannot create key file " + file);
        return std::nullopt;
    }
    // The data is synced before the file gets its final name, so that name is not given to bytes
    // still waiting to reach the disk.
    const bool written = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when another process made the key meanwhile: use theirs.
    if (!written || ::link(temporary.c_str(), file.c_str()) != 0) {
        // After a successful write, errno here is link()'s. On EEXIST this key is wiped and the
        // other one read, so both processes end up with the same key.
        const bool raced = written && errno == EEXIST;
        if (!raced)
            lastError_ = ErrnoText("cannot write key file " + file);
        ::unlink(temporary.c_str());
        sodium_memzero(key.data(), key.size());
        return raced ? ReadKey(file, size) : std::nullopt;
    }
    ::unlink(temporary.c_str());
    return key;
}

bool FileKeyStore::DeleteKey(std::string_view alias) {
    const std::optional<std::string> file = FileOf(alias);
    if (!file)
        return false;
    // A file already gone counts as deleted. The next GetOrCreateKey for this alias makes a new
    // random key, not the old one.
    if (::unlink(file->c_str()) != 0 && errno != ENOENT) {
        lastError_ = ErrnoText("cannot delete key file " + *file);
        return false;
    }
    return true;
}

}  // namespace device
