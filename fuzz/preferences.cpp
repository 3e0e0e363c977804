// The stored preference files as the next start finds them: the preference
// store's SQLite file and the consent file. Whatever their bytes, opening
// neither crashes nor loses the player's next change: a file that cannot be
// read is left as it was (the store works in memory), a readable one takes a
// change and gives it back when opened again. The first byte picks the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "FuzzWorld.h"
#include "device/FileConsentStore.h"
#include "device/SqlitePreferenceStore.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Clear(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".tmp"})
        std::filesystem::remove(path + suffix, ignored);
}

void Preferences(const std::string& bytes) {
    // The folder is the process's own and every input clears after itself,
    // so nothing is in the way of the new file.
    const std::string path = fuzzsupport::DataFolder() + "/preferences-" +
                             std::to_string(getpid()) + ".sqlite";
    WriteFile(path, bytes);
    bool opened = false;
    bool saved = false;
    {
        device::SqlitePreferenceStore store(path);
        opened = store.isOpen();
        (void)store.GetString("OngoingGameId");
        (void)store.GetInt("push_status");
        store.SetString("fuzz-key", "kept");
        saved = store.Save();
    }  // closing saves what is still pending, as the app's quit does
    if (!opened && ReadFile(path) != bytes)
        Fail("an unreadable preference file was changed");
    if (opened && saved) {
        device::SqlitePreferenceStore again(path);
        if (again.GetString("fuzz-key") != "kept")
            Fail("a saved preference did not read back");
    }
    Clear(path);
}

void Consent(const std::string& bytes) {
    const std::string path =
        fuzzsupport::DataFolder() + "/consent-" + std::to_string(getpid()) + ".json";
    WriteFile(path, bytes);
    device::FileConsentStore store(path);
    const device::ConsentStatus global = store.GlobalConsent();
    store.GrantPushConsent();
    device::FileConsentStore again(path);
    if (again.PushConsent() != device::ConsentStatus::Granted || again.GlobalConsent() != global)
        Fail("a consent change did not read back");
    Clear(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLogOnce();
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        Preferences(bytes);
    else
        Consent(bytes);
    return 0;
}
