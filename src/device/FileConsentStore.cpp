/*
 * Loads both consents once in the constructor and afterwards answers from memory. SetGlobal and
 * SetPush take the same path: ignore an unchanged status, store a new one, write the file, then
 * call the change hook. Write puts both values in the file each time, so a change to one carries
 * the other along.
 */
#include "device/FileConsentStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "json/JsonText.h"

namespace device {

std::shared_ptr<ConsentStore> ConsentStore::CreateDefault() {
    return std::make_shared<FileConsentStore>(engine::Application::persistentDataPath() +
                                              "/device/" + FileConsentStore::kFileName);
}

namespace {

// A missing key, a non-integer or a number that matches neither Granted nor Revoked gives Unknown,
// so only an exact match reads as a decision.
ConsentStatus StatusFrom(JsonNode json, const char* key) {
    std::int64_t value = 0;
    const JsonNode member = json.Find(key);
    if (!member.is_number_integer() || !member.TryInt64(value))
        return ConsentStatus::Unknown;
    if (value == static_cast<int>(ConsentStatus::Granted))
        return ConsentStatus::Granted;
    if (value == static_cast<int>(ConsentStatus::Revoked))
        return ConsentStatus::Revoked;
    return ConsentStatus::Unknown;
}

}  // namespace

FileConsentStore::FileConsentStore(std::string path) : path_(std::move(path)) {
    Read();
}

void FileConsentStore::Read() {
    std::ifstream in(path_, std::ios::binary);
    // Having no file yet is normal on a first start, so this returns without a warning.
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<JsonDocument> document = JsonText::TryParse(text.str());
    if (!document || !document->Root().is_object()) {
        engine::Debug::LogWarning("Consent store: unreadable file " + path_ +
                                  ", starting from Unknown");
        return;
    }
    global_ = StatusFrom(document->Root(), "global");
    push_ = StatusFrom(document->Root(), "push");
}

bool FileConsentStore::Write() const {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path file(path_);
    // A bare file name has no parent to create. A folder that could not be made shows up as a
    // failed stream below.
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), error);
    nlohmann::json json{{"global", static_cast<int>(global_)}, {"push", static_cast<int>(push_)}};
    fs::path temporary = file;
    // The temporary lies beside the target because a rename cannot cross file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2);
        // Flushing before the test brings out write errors that buffering would hide until the
        // stream is destroyed.
        out.flush();
        if (!out) {
            engine::Debug::LogError("Consent store: cannot write " + temporary.string());
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        engine::Debug::LogError("Consent store: cannot replace " + path_ + ": " + error.message());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

void FileConsentStore::SetGlobal(ConsentStatus status) {
    if (global_ == status)
        return;
    // Memory and file are updated before the hook runs, so code called from it reads the new
    // status.
    global_ = status;
    Write();
    OnGlobalConsentChanged(status);
}

void FileConsentStore::SetPush(ConsentStatus status) {
    if (push_ == status)
        return;
    push_ = status;
    Write();
    OnPushConsentChanged(status);
}

}  // namespace device
