/*
 * Encodes the picture of the screen as PNG in memory, then puts it on disk in two steps. SavePng
 * chains Capture and WritePng, and WritePng also takes a picture the caller already holds. A
 * failed encode, write or rename logs an error and returns false.
 */
#include "toolkit/SceneSnapshot.h"

#include <cstdio>
#include <fstream>

#include "engine/Debug.h"
#include "engine/ScreenCapture.h"
#include "toolkit/CanvasRenderer.h"

namespace toolkit {

engine::TexturePtr SceneSnapshot::Capture() {
    CanvasRenderer::Install();
    return engine::ScreenCapture::CaptureScreenshotAsTexture();
}

bool SceneSnapshot::SavePng(const std::string& path) {
    return WritePng(*Capture(), path);
}

bool SceneSnapshot::WritePng(const engine::Texture& picture, const std::string& path) {
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    if (png.empty()) {
        engine::Debug::LogError("Snapshot: cannot encode the picture as PNG");
        return false;
    }
    // Written beside the target and renamed over it, so a failed write never
    // leaves half a file under the name asked for.
    const std::string partial = path + ".part";
    {
        // The stream lives in its own block so that it is closed before the rename below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        if (!out.good()) {
            engine::Debug::LogError("Snapshot: cannot write " + path);
            // Closed by hand first, since some platforms refuse to delete an open file.
            out.close();
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        engine::Debug::LogError("Snapshot: cannot write " + path);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace toolkit
