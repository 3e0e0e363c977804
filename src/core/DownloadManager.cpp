/*
 * Delivers a texture from a web address or a local path to one completion callback. A URL starts a
 * routine that waits for the request, while a local file is read and reported before
 * DownloadTexture returns. Both branches report failure as a null texture, and the callback itself
 * may be empty.
 */
#include "core/DownloadManager.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "core/Helper.h"
#include "core/LocalFile.h"
#include "data/ImageUrl.h"
#include "device/HttpRequest.h"
#include "engine/Debug.h"

void DownloadManager::DownloadTexture(const std::string& url, const std::string& savingPath,
                                      Completion onComplete) {
    if (Helper::CheckIsUrlFormat(url)) {
        StartRoutine(DownloadRoutine(url, savingPath, std::move(onComplete)));
        return;
    }
    LoadLocalFile(url, onComplete);
}

// The arguments are taken by value because the routine outlives the call that started it.
engine::Routine DownloadManager::DownloadRoutine(std::string url, std::string savingPath,
                                                 Completion onComplete) {
    auto request = std::make_unique<device::HttpRequest>(device::HttpMethod::Get, url);
    co_await request->Send();
    auto texture = std::make_shared<engine::Texture>();
    std::string error;
    if (request->result() == device::HttpResult::ConnectionError ||
        request->result() == device::HttpResult::ProtocolError) {
        error = request->error();
    } else if (!texture->LoadImage(request->text())) {
        // A reply that arrives but does not decode is recorded on the request, so it takes the
        // same error exit as a failed transfer.
        request->MarkDataProcessingError(texture->error());
        error = request->error();
    }
    request.reset();
    if (!error.empty()) {
        engine::Debug::LogError(error);
        if (onComplete)
            onComplete(nullptr);
        co_return;
    }
    texture->set_name(ImageUrl::FileNameWithoutExtension(url));
    if (!savingPath.empty()) {
        // A failed write is only logged; the texture is still delivered. The saved copy is PNG
        // whatever format was downloaded.
        std::string writeError;
        if (!LocalFile::WriteAtomically(savingPath, texture->EncodeToPNG(), writeError))
            engine::Debug::LogError("Cannot write " + savingPath + ": " + writeError);
    }
    if (onComplete)
        onComplete(texture);
}

void DownloadManager::LoadLocalFile(const std::string& path, const Completion& onComplete) {
    std::error_code ec;
    std::vector<std::uint8_t> bytes;
    // The error code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !LocalFile::Read(path, bytes)) {
        engine::Debug::LogWarning("No such image file by path: " + path);
        if (onComplete)
            onComplete(nullptr);
        return;
    }
    auto texture = std::make_shared<engine::Texture>(2, 2);
    if (!texture->LoadImage(bytes)) {
        engine::Debug::LogWarning("Image file " + path + " cannot be read: " + texture->error());
        // Dropping the texture makes the shared callback below deliver null.
        texture.reset();
    }
    if (onComplete)
        onComplete(texture);
}
