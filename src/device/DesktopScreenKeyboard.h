#pragma once

#include <string>

#include "device/ScreenKeyboard.h"

namespace device {

// A desktop has no on-screen keyboard: this one appears at once when opened,
// with a settable height (two fifths of the screen unless told otherwise),
// and keeps what it was opened with for tests.
class DesktopScreenKeyboard : public ScreenKeyboard {
public:
    void Open(const std::string& text, Layout layout, bool multiline) override;
    void Hide() override { visible_ = false; }
    bool visible() const override { return visible_; }
    int heightPixels() const override;
    bool hideInput() const override { return hideInput_; }
    void set_hideInput(bool hide) override { hideInput_ = hide; }

    void set_heightPixels(int height) { height_ = height; }
    const std::string& openedText() const { return text_; }
    Layout layout() const { return layout_; }
    bool multiline() const { return multiline_; }
    int openCount() const { return openCount_; }

private:
    bool visible_ = false;
    bool hideInput_ = false;
    int height_ = -1;
    std::string text_;
    Layout layout_ = Layout::Default;
    bool multiline_ = false;
    int openCount_ = 0;
};

}  // namespace device
