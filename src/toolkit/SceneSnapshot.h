#pragma once

#include <string>

#include "engine/Texture.h"

namespace toolkit {

// The debug picture of the scene: what the screen shows now, drawn at the
// screen's size and written as a PNG file. The app's --screenshot switch
// and the tests use it.
class SceneSnapshot {
public:
    static engine::TexturePtr Capture();
    // Writes the picture to path; false, with an error line, when it cannot.
    static bool SavePng(const std::string& path);
    static bool WritePng(const engine::Texture& picture, const std::string& path);
};

}  // namespace toolkit
