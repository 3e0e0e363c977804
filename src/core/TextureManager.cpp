#include "core/TextureManager.h"

#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/LocalFile.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace fs = std::filesystem;

namespace {

using TextureMap = std::unordered_map<const CachedImage*, engine::TexturePtr>;

// Never destroyed: handles that outlive the statics still forget themselves.
TextureMap& Textures() {
    static TextureMap* textures = new TextureMap();
    return *textures;
}
const engine::StaticReset resetTextures{[] { Textures().clear(); }};

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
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

void TextureManager::Start() {
    const fs::path defaults = FolderPath(DEFAULT_AVATARS_FOLDER_NAME);
    std::error_code ec;
    if (!fs::exists(defaults, ec))
        return;
    engine::Debug::Log("Default avatars cache deleted!");
    fs::remove_all(defaults, ec);
}

void TextureManager::TryGetTexture(CachedImage* data, TextureCallback callback) {
    TextureMap& textures = Textures();
    if (auto found = textures.find(data); found != textures.end()) {
        engine::TexturePtr entry = found->second;
        if (callback)
            callback(data, entry);
        return;
    }
    const fs::path path = LocalPath(data);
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
    textures[data] = texture;
    if (callback)
        callback(data, texture);
}

engine::TexturePtr TextureManager::LoadFromDisk(const CachedImage* data, const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_shared<engine::Texture>(2, 2);
    texture->set_name(data->LocalFileName());
    if (LocalFile::Read(path, bytes) && texture->LoadImage(bytes))
        return texture;
    engine::Debug::LogWarning("Cached picture " + path.string() + " cannot be read (" +
                              texture->error() + "); it is deleted and downloaded again.");
    std::error_code ec;
    fs::remove(path, ec);
    return nullptr;
}

void TextureManager::DownloadAndKeep(CachedImage* data, TextureCallback callback) {
    // The transfer comes with the API client; until then nothing can be fetched.
    engine::Debug::LogWarning("No picture source for " + data->Url());
    if (callback)
        callback(data, nullptr);
}

void TextureManager::ReplaceTexture(CachedImage* data, engine::TexturePtr newTexture) {
    TextureMap& textures = Textures();
    // Destroying the old texture must not destroy the one that replaces it.
    if (auto found = textures.find(data); found != textures.end() && found->second == newTexture)
        textures.erase(found);
    RemoveTextureFromMemory(data);
    TryRemoveTextureFromLocalStorage(data);
    SaveTextureToLocalStorage(data, newTexture);
    textures[data] = std::move(newTexture);
}

void TextureManager::RemoveTextureFromMemory(CachedImage* data) {
    TextureMap& textures = Textures();
    auto found = textures.find(data);
    if (found == textures.end())
        return;
    engine::TexturePtr texture = std::move(found->second);
    textures.erase(found);
    if (texture)
        texture->Destroy();
}

void TextureManager::TryRemoveTextureFromLocalStorage(CachedImage* data) {
    if (data == nullptr || data->OldFilename().empty())
        return;
    const fs::path relative = SafeRelativePath(data->OldFilename());
    if (relative.empty())
        return;
    const fs::path path = FolderPath(data->CacheFolderName()) / relative;
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
        fs::remove(path, ec);
}

bool TextureManager::SaveTextureToLocalStorage(CachedImage* data,
                                               const engine::TexturePtr& texture) {
    const fs::path path = LocalPath(data);
    if (path.empty() || texture == nullptr)
        return false;
    if (IsRegularFile(path))
        return true;
    std::string error = "something other than a file is in the way";
    if (Exists(path)) {
        engine::Debug::LogError("Cannot keep picture " + path.string() + ": " + error);
        return false;
    }
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    error = "the texture encodes to nothing";
    if (!png.empty() && LocalFile::WriteAtomically(path, png, error))
        return true;
    engine::Debug::LogError("Cannot keep picture " + path.string() + ": " + error);
    return false;
}

void TextureManager::RemoveTexture(CachedImage* data) {
    RemoveTextureFromMemory(data);
    TryRemoveTextureFromLocalStorage(data);
}

void TextureManager::CleanupMemory() {
    TextureMap& textures = Textures();
    engine::Debug::LogWarning("Cleanup memory called in SpriteManager. Entries count: " +
                              std::to_string(textures.size()));
    TextureMap dropped;
    dropped.swap(textures);
    for (auto& [handle, texture] : dropped)
        if (texture)
            texture->Destroy();
}

void TextureManager::RemoveAllTopicsImages() {
    RemoveFolder(FolderPath(TOPICS_FOLDER_NAME), "Topics images removed from path: ");
}

void TextureManager::RemoveAllAvatarImages() {
    RemoveFolder(FolderPath(AVATARS_FOLDER_NAME), "Avatars images removed from path: ");
}

void TextureManager::WipeAllSavedTextures() {
    RemoveAllTopicsImages();
    RemoveAllAvatarImages();
}

bool TextureManager::IsInMemory(const CachedImage* data) {
    return Textures().count(data) > 0;
}

engine::TexturePtr TextureManager::TextureInMemory(const CachedImage* data) {
    auto found = Textures().find(data);
    return found != Textures().end() ? found->second : nullptr;
}

fs::path TextureManager::LocalPath(const CachedImage* data) {
    const fs::path relative =
        data != nullptr ? SafeRelativePath(data->LocalFileName()) : fs::path();
    if (relative.empty())
        return {};
    return FolderPath(data->CacheFolderName()) / relative;
}

fs::path TextureManager::FolderPath(std::string_view folderName) {
    fs::path folder = engine::Application::persistentDataPath();
    if (!folderName.empty())
        folder /= fs::path(folderName);
    return folder;
}

std::string TextureManager::SafeFileName(std::string_view part) {
    std::string safe;
    safe.reserve(part.size());
    for (char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
        safe += unsafe ? '_' : c;
    }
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
        if (!part.empty())
            relative /= SafeFileName(part);
        start = end + 1;
    }
    return relative;
}

void TextureManager::ForgetImage(const CachedImage* data) {
    Textures().erase(data);
}
