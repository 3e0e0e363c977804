#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Texture.h"

class BaseImageData;

// The image cache: turns an image handle into a texture, from memory first,
// then from the PNG file kept for it under the data folder, and otherwise by
// downloading the handle's URL and keeping the result as that file. Files are
// written once: a file that exists under a name is never overwritten, except
// through ReplaceTexture after the player uploads a new avatar.
//
// File names come from server-given URLs, so every part of a name is reduced
// to a plain file name before it touches the disk: no name can reach outside
// the cache's folders. A kept file that no longer decodes is deleted and the
// picture downloaded again.
//
// The memory map is keyed by the handle's identity. Every handle lives in a
// shared_ptr (BaseImageData::Create); one that goes away is forgotten: its
// entry no longer answers, and a download still under way for it ends without
// calling back.
//
// A single-instance scene component; all operations are static and run on
// the main thread. When its object starts it empties the default avatars'
// folder, so that default avatars are fetched again in every run.
class TextureManager : public Singleton<TextureManager> {
public:
    using TextureCallback = std::function<void(BaseImageData* data, engine::TexturePtr texture)>;

    static constexpr const char* AVATARS_FOLDER_NAME = "avatars";
    static constexpr const char* DEFAULT_AVATARS_FOLDER_NAME = "avatars/default_profile_pictures";
    static constexpr const char* TOPICS_FOLDER_NAME = "topics";
    static constexpr const char* MISSIONS_FOLDER_NAME = "missions";

    // Calls back exactly once, possibly before returning (memory or disk hit),
    // unless the handle is gone by the time a download ends.
    // The texture is null when the picture could not be had; a download whose
    // answer held no picture pins null for this handle until it is removed
    // from memory, while a network failure stores nothing, so a later request
    // tries again.
    static void TryGetTexture(BaseImageData* data, TextureCallback callback);
    // After an avatar upload, once the handle's URL has moved its old file
    // name to OldFilename: the old texture is destroyed, the old file deleted,
    // the new texture kept under the new name and filed in memory.
    static void ReplaceTexture(BaseImageData* data, engine::TexturePtr newTexture);
    // Drops the handle's entry and destroys its texture.
    static void RemoveTextureFromMemory(BaseImageData* data);
    // Deletes the file under the handle's OldFilename, when there is one.
    static void TryRemoveTextureFromLocalStorage(BaseImageData* data);
    // Writes the texture as PNG under the handle's file name unless a file is
    // already there. Answers whether the file is there afterwards.
    static bool SaveTextureToLocalStorage(BaseImageData* data, const engine::TexturePtr& texture);
    static void RemoveTexture(BaseImageData* data);
    static void CleanupMemory();
    static void RemoveAllTopicsImages();
    // The default avatars' folder goes with it.
    static void RemoveAllAvatarImages();
    // Topics and avatars; mission and question pictures stay.
    static void WipeAllSavedTextures();

    // The memory map's view of a handle: whether it has an entry, and its
    // texture (null for none or a pinned failure).
    static bool IsInMemory(const BaseImageData* data);
    static engine::TexturePtr TextureInMemory(const BaseImageData* data);

    // The folder of the handle's kind under the data folder ("topics",
    // "avatars", "avatars/default_profile_pictures", "missions"); empty for
    // question pictures and no handle, which lie in the data folder itself.
    static std::string FolderName(const BaseImageData* data);
    // Where the cache keeps a handle's picture: data folder / kind's folder /
    // safe form of LocalFileName. Empty when the handle has no file name.
    static std::filesystem::path LocalPath(const BaseImageData* data);
    static std::filesystem::path FolderPath(std::string_view folderName);
    // One part of a file name reduced to a plain name: no separators, no
    // control characters, never "." or ".." and never empty.
    static std::string SafeFileName(std::string_view part);
    // Each "/"-separated part made safe; empty parts dropped.
    static std::filesystem::path SafeRelativePath(std::string_view localFileName);

protected:
    void Start() override;

private:
    static void DownloadAndKeep(BaseImageData* data, TextureCallback callback);
    static engine::TexturePtr LoadFromDisk(const BaseImageData* data,
                                           const std::filesystem::path& path);
};
