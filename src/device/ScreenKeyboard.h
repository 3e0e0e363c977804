#pragma once

#include <memory>
#include <string>

namespace device {

// The phone's on-screen keyboard.
class ScreenKeyboard {
public:
    enum class Layout { Default, Social };

    virtual ~ScreenKeyboard() = default;
    // The desktop simulator.
    static std::shared_ptr<ScreenKeyboard> CreateDefault();

    // Opens the keyboard for editing text.
    virtual void Open(const std::string& text, Layout layout, bool multiline) = 0;
    virtual void Hide() = 0;
    virtual bool visible() const = 0;
    // The keyboard's height in screen pixels while it is visible, else 0.
    virtual int heightPixels() const = 0;
    // Whether the keyboard hides its own input line above the keys.
    virtual bool hideInput() const = 0;
    virtual void set_hideInput(bool hide) = 0;
};

}  // namespace device
