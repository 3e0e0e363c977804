/*
 * Imitates an on-screen keyboard by storing what it was opened with and reporting a height only
 * while visible.
 */
#include "device/DesktopScreenKeyboard.h"

#include "engine/Application.h"

namespace device {

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::CreateDefault() {
    return std::make_shared<DesktopScreenKeyboard>();
}

void DesktopScreenKeyboard::Open(const std::string& text, Layout layout, bool multiline) {
    text_ = text;
    layout_ = layout;
    multiline_ = multiline;
    visible_ = true;
    ++openCount_;
}

int DesktopScreenKeyboard::heightPixels() const {
    if (!visible_)
        return 0;
    // A negative height means none was set; a 1080-pixel screen then gives 432.
    return height_ >= 0 ? height_ : engine::Screen::height() * 2 / 5;
}

}  // namespace device
