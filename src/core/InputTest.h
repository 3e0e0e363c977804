#pragma once

#include <string>

#include "device/ScreenKeyboard.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace toolkit {
class Canvas;
class InputField;
class LayoutElement;
}  // namespace toolkit

// Developer component that tries the on-screen keyboard with one text field:
// while the keyboard is up, a spacer as tall as the keyboard lifts the content
// and a tap area hides the keyboard again.
class InputTest : public engine::Component {
public:
    // Controls of the test scene.
    void OpenKeyboard(device::ScreenKeyboard::Layout layout, bool multiline);
    void ToggleKeyboardInputLine();
    // The caret to the end of the field's text, as after a keyboard's own
    // edit that left it elsewhere.
    void MoveCaretToEnd();
    void HideKeyboard();
    // Opens the keyboard, blocks touches, selects the field, and after two
    // seconds clears the field and hides the keyboard, as a chat send would.
    void Send();

    // Scene values.
    engine::Ref<toolkit::InputField> _inputField;
    engine::Ref<toolkit::LayoutElement> _keyboardSpacer;
    engine::Ref<engine::GameObject> _hideKeyboardArea;
    engine::Ref<toolkit::Canvas> _canvas;

    static constexpr float kSpacerSeconds = 0.5f;
    static constexpr float kSendSeconds = 2.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FieldSelected(const std::string& text);
    void KeyboardShown();
    void KeyboardHidden();
    void KeyboardGone();
    void BlockTouches();
    void MoveSpacerTo(float height, bool growing);
    engine::Routine ClearAndHideLater();

    bool keyboardWasVisible_ = false;
    bool touchesBlocked_ = false;
};
