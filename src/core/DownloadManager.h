#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

// Fetches a picture into a texture, from a web address or a local file, and
// optionally keeps a web picture as a PNG file. A single-instance scene
// component; downloads run as routines on it.
class DownloadManager : public Singleton<DownloadManager> {
public:
    using Completion = std::function<void(engine::TexturePtr texture)>;

    // A url with the form of a web address is downloaded (and, when
    // savingPath is not empty, written there as PNG); any other text is read
    // as a local file. Calls back once, with none when there is no picture.
    void DownloadTexture(const std::string& url, const std::string& savingPath,
                         Completion onComplete);

private:
    engine::Routine DownloadRoutine(std::string url, std::string savingPath, Completion onComplete);
    static void LoadLocalFile(const std::string& path, const Completion& onComplete);
};
