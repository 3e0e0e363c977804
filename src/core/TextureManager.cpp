/*
 * Serves the picture of an image handle from the memory map, else from a file below the data path,
 * else by a download, and keeps what it had to fetch for the next request. The map is keyed by the
 * handle's address, so single lookups go through FindEntry, which compares the entry's owner, and
 * additions through File. An entry may hold a null texture: it records a failed download and still
 * counts as in memory. The handle's type picks the folder and its cleaned name the path within it.
 */
#include "core/TextureManager.h"

#include <system_error>
#include <unordered_map>
#include <vector>

#include "api/ApiManager.h"
#include "core/Helper.h"
#include "core/LocalFile.h"
#include "data/AvatarImageData.h"
#include "data/BaseImageData.h"
#include "data/MissionImageData.h"
#include "data/TopicImageData.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace fs = std::filesystem;

namespace {

// A texture (or a pinned none) and the handle it was filed for. The weak
// owner tells a live handle from a new one that reuses a gone one's address
// (every handle lives in a shared_ptr: BaseImageData::Create).
struct Entry {
    std::weak_ptr<const BaseImageData> owner;
    engine::TexturePtr texture;
};
using TextureMap = std::unordered_map<const BaseImageData*, Entry>;

// Never destroyed: handles that outlive the statics still forget themselves.
TextureMap& Textures() {
    static TextureMap* textures = new TextureMap();
    return *textures;
}
const engine::StaticReset resetTextures{[] { Textures().clear(); }};

bool IsCurrent(const BaseImageData* data, const Entry& entry) {
    // A gone owner locks to null, which differs from the address of a live handle.
    return entry.owner.lock().get() == data;
}

// The handle's entry, dropping one left behind by a handle that is gone.
TextureMap::iterator FindEntry(const BaseImageData* data) {
    TextureMap& textures = Textures();
    auto found = textures.find(data);
    if (found != textures.end() && !IsCurrent(data, found->second)) {
        textures.erase(found);
        return textures.end();
    }
    return found;
}

void File(const BaseImageData* data, engine::TexturePtr texture) {
    // Assigning replaces whatever the address held before, including an entry left by an earlier
    // handle.
    Textures()[data] = Entry{data->weak_from_this(), std::move(texture)};
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void RemoveFolder(const fs::path& folder, const std::string& logPrefix) {
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return;
    engine::Debug::Log(logPrefix + folder.string());
    fs::remove_all(folder, ec);
    if (ec)
        engine::Debug::LogWarning("Cannot remove " + folder.string() + ": " + ec.message());
}

}  // namespace

// Default avatars on disk last for one run: they are deleted here, so a later request has to
// download them again.
void TextureManager::Start() {
    const fs::path defaults = FolderPath(DEFAULT_AVATARS_FOLDER_NAME);
    std::error_code ec;
    if (!fs::exists(defaults, ec))
        return;
    engine::Debug::Log("Default avatars cache deleted!");
    fs::remove_all(defaults, ec);
}

void TextureManager::TryGetTexture(BaseImageData* data, TextureCallback callback) {
    if (auto found = FindEntry(data); found != Textures().end()) {
        // The copy keeps the texture alive and spares a use of the iterator if the callback
        // removes or replaces the entry. A recorded failure passes null here without a new
        // download.
        engine::TexturePtr entry = found->second.texture;
        if (callback)
            callback(data, entry);
        return;
    }
    const fs::path path = LocalPath(data);
    // A handle without a usable local name has an empty path, fails this test and goes straight to
    // the download.
    if (!IsRegularFile(path)) {
        DownloadAndKeep(data, std::move(callback));
        return;
    }
    engine::TexturePtr texture = LoadFromDisk(data, path);
    if (!texture) {
        // The file is of no use to anyone: fetch the picture again and keep
        // the fresh copy in its place.
        DownloadAndKeep(data, std::move(callback));
        return;
    }
    File(data, texture);
    if (callback)
        callback(data, texture);
}

engine::TexturePtr TextureManager::LoadFromDisk(const BaseImageData* data, const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_shared<engine::Texture>(2, 2);
    texture->set_name(data->LocalFileName());
    if (LocalFile::Read(path, bytes) && texture->LoadImage(bytes))
        return texture;
    engine::Debug::LogWarning("Cached picture " + path.string() + " cannot be read (" +
                              texture->error() + "); it is deleted and downloaded again.");
    std::error_code ec;
    // The bad file has to go, because SaveTextureToLocalStorage leaves an existing file as it is
    // and the fresh copy would not be written.
    fs::remove(path, ec);
    return nullptr;
}

void TextureManager::DownloadAndKeep(BaseImageData* data, TextureCallback callback) {
    const std::weak_ptr<const BaseImageData> owner = data->weak_from_this();
    auto downloaded = [data, owner, callback = std::move(callback)](InternalResponse response) {
        // The handle may be gone by now, its address even reused; a live one
        // is held until its callback is done.
        const std::shared_ptr<const BaseImageData> alive = owner.lock();
        if (alive.get() != data)
            return;
        engine::TexturePtr texture;
        // The null entry stops further downloads for this handle until it is removed, replaced or
        // cleaned up. Results other than InternalError and Completed file nothing, so the next
        // request tries again.
        if (response.Result == InternalResponse::InternalResult::InternalError) {
            File(data, nullptr);
        } else if (response.Result == InternalResponse::InternalResult::Completed) {
            // The pointer form of any_cast gives null rather than throwing when Data holds another
            // type; the callback then gets a null texture and nothing is filed.
            if (const auto* held = std::any_cast<engine::TexturePtr>(&response.Data))
                texture = *held;
            if (texture) {
                // Memory comes first and does not depend on the disk: if saving fails, that is
                // logged and the texture is still served for this run.
                File(data, texture);
                SaveTextureToLocalStorage(data, texture);
            }
        }
        if (callback)
            callback(data, texture);
    };
    ApiManager::DownloadTexture(data->Url(), std::move(downloaded));
}

void TextureManager::ReplaceTexture(BaseImageData* data, engine::TexturePtr newTexture) {
    // Destroying the old texture must not destroy the one that replaces it.
    if (auto found = FindEntry(data);
        found != Textures().end() && found->second.texture == newTexture)
        Textures().erase(found);
    RemoveTextureFromMemory(data);
    // The old file is removed before the new one is saved. Were both names the same, saving first
    // would find the old file, count it as kept and leave the old picture on disk.
    TryRemoveTextureFromLocalStorage(data);
    SaveTextureToLocalStorage(data, newTexture);
    // A null newTexture saves nothing and is filed as an entry without a texture, so TryGetTexture
    // answers null for it.
    File(data, std::move(newTexture));
}

void TextureManager::RemoveTextureFromMemory(BaseImageData* data) {
    auto found = FindEntry(data);
    if (found == Textures().end())
        return;
    // The texture is moved out and its entry erased before Destroy, so a lookup cannot find a
    // destroyed texture. Other holders of the pointer share the same object and are affected too.
    engine::TexturePtr texture = std::move(found->second.texture);
    Textures().erase(found);
    if (texture)
        texture->Destroy();
}

void TextureManager::TryRemoveTextureFromLocalStorage(BaseImageData* data) {
    if (data == nullptr || data->OldFilename().empty())
        return;
    // The old name passes through the same cleaning as in LocalPath, so it leads to the path the
    // file was saved under.
    const fs::path relative = SafeRelativePath(data->OldFilename());
    if (relative.empty())
        return;
    const fs::path path = FolderPath(FolderName(data)) / relative;
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
        fs::remove(path, ec);
}

bool TextureManager::SaveTextureToLocalStorage(BaseImageData* data,
                                               const engine::TexturePtr& texture) {
    const fs::path path = LocalPath(data);
    if (path.empty() || texture == nullptr)
        return false;
    // True means that a file is in place, not that it was written now; its content is not compared
    // with the texture.
    if (IsRegularFile(path))
        return true;
    std::string error = "something other than a file is in the way";
    // Regular files were handled above, so what exists here is something else, such as a folder,
    // and no write is tried.
    if (Exists(path)) {
        engine::Debug::LogError("Cannot keep picture " + path.string() + ": " + error);
        return false;
    }
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    // The reason is set beforehand because an empty encoding skips WriteAtomically, which
    // otherwise receives this string for its own error.
    error = "the texture encodes to nothing";
    if (!png.empty() && LocalFile::WriteAtomically(path, png, error))
        return true;
    engine::Debug::LogError("Cannot keep picture " + path.string() + ": " + error);
    return false;
}

void TextureManager::RemoveTexture(BaseImageData* data) {
    RemoveTextureFromMemory(data);
    TryRemoveTextureFromLocalStorage(data);
}

void TextureManager::CleanupMemory() {
    TextureMap& textures = Textures();
    engine::Debug::LogWarning("Cleanup memory called in SpriteManager. Entries count: " +
                              std::to_string(textures.size()));
    // The shared map is emptied before the first Destroy, so a call back into the manager
    // meanwhile cannot disturb the loop or find a destroyed texture.
    TextureMap dropped;
    dropped.swap(textures);
    for (auto& [handle, entry] : dropped)
        if (entry.texture)
            entry.texture->Destroy();
}

void TextureManager::RemoveAllTopicsImages() {
    RemoveFolder(FolderPath(TOPICS_FOLDER_NAME), "Topics images removed from path: ");
}

void TextureManager::RemoveAllAvatarImages() {
    RemoveFolder(FolderPath(AVATARS_FOLDER_NAME), "Avatars images removed from path: ");
}

// Only files are removed. Textures in memory stay filed and are served until they are removed
// there as well.
void TextureManager::WipeAllSavedTextures() {
    RemoveAllTopicsImages();
    RemoveAllAvatarImages();
}

// A recorded failure also answers true, while TextureInMemory gives null both for it and for a
// handle without an entry; this call tells the two apart.
bool TextureManager::IsInMemory(const BaseImageData* data) {
    return FindEntry(data) != Textures().end();
}

engine::TexturePtr TextureManager::TextureInMemory(const BaseImageData* data) {
    auto found = FindEntry(data);
    return found != Textures().end() ? found->second.texture : nullptr;
}

fs::path TextureManager::LocalPath(const BaseImageData* data) {
    const fs::path relative =
        data != nullptr ? SafeRelativePath(data->LocalFileName()) : fs::path();
    if (relative.empty())
        return {};
    return FolderPath(FolderName(data)) / relative;
}

std::string TextureManager::FolderName(const BaseImageData* data) {
    if (dynamic_cast<const TopicImageData*>(data) != nullptr)
        return TOPICS_FOLDER_NAME;
    if (dynamic_cast<const MissionImageData*>(data) != nullptr)
        return MISSIONS_FOLDER_NAME;
    if (const auto* avatar = dynamic_cast<const AvatarImageData*>(data))
        return avatar->IsDefault() ? DEFAULT_AVATARS_FOLDER_NAME : AVATARS_FOLDER_NAME;
    // Other handle types get no folder name, and FolderPath then gives the data path itself.
    return {};
}

fs::path TextureManager::FolderPath(std::string_view folderName) {
    fs::path folder = Helper::GetDataPath();
    if (!folderName.empty())
        folder /= fs::path(folderName);
    return folder;
}

std::string TextureManager::SafeFileName(std::string_view part) {
    std::string safe;
    safe.reserve(part.size());
    for (char c : part) {
        // Where char is signed, bytes of 0x80 and above would be negative and pass for control
        // characters; as unsigned values they are kept, so UTF-8 names stay intact.
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
        safe += unsafe ? '_' : c;
    }
    // Names made only of dots would mean the current or parent folder, so ".." becomes "__", while
    // ".a" stays. An empty part also comes through here and ends as "_".
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = std::string(safe.size(), '_');
    return safe.empty() ? "_" : safe;
}

fs::path TextureManager::SafeRelativePath(std::string_view localFileName) {
    fs::path relative;
    std::size_t start = 0;
    while (start <= localFileName.size()) {
        std::size_t end = localFileName.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = localFileName.size();
        const std::string_view part = localFileName.substr(start, end - start);
        // Empty parts are skipped, so a leading separator does not make the path absolute, which
        // would replace the folder it is joined to. "/../a//b.png" becomes "__/a/b.png", and a
        // name of separators alone gives an empty path.
        if (!part.empty())
            relative /= SafeFileName(part);
        start = end + 1;
    }
    return relative;
}
