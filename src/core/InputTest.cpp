/*
 * Polls the on-screen keyboard once per frame and moves the scene to suit. Update compares the
 * visibility with the last frame's, and a change calls KeyboardShown or KeyboardHidden, which pass
 * a new height to MoveSpacerTo. Once the spacer has shrunk, KeyboardGone lets touches through
 * again and clears the selection. Send blocks touches and starts a routine that hides the
 * keyboard, so the block normally ends by that same path, or in OnDestroy.
 */
#include "core/InputTest.h"

#include "device/Services.h"
#include "engine/Debug.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/Tweens.h"

namespace {

device::ScreenKeyboard& Keyboard() {
    return device::Services::Get<device::ScreenKeyboard>();
}

// Writes each of the field's events with its prefix.
engine::Delegate<const std::string&> LogWith(const char* prefix) {
    // The lambda keeps only the pointer, so prefix must outlive the delegate, as string literals
    // do.
    return engine::Delegate<const std::string&>(
        [prefix](const std::string& text) { engine::Debug::Log(prefix + text); });
}

}  // namespace

void InputTest::Awake() {
    if (!_inputField)
        return;
    _inputField->onSelect += LogWith("OnSelect: ");
    _inputField->onSelect +=
        engine::Delegate<const std::string&>::Bind(this, &InputTest::FieldSelected);
    _inputField->onDeselect += LogWith("OnDeselect: ");
    _inputField->onValueChanged += LogWith("OnValueChanged: ");
    _inputField->onEndEdit += LogWith("OnEndEdit: ");
}

void InputTest::OnDestroy() {
    // Removal counts on Bind giving an equal delegate for the same object and method. The logging
    // delegates hold no pointer to this component and can stay.
    if (_inputField)
        _inputField->onSelect -=
            engine::Delegate<const std::string&>::Bind(this, &InputTest::FieldSelected);
    if (touchesBlocked_)
        toolkit::EventSystem::SetInteractionEnabled(true);
}

void InputTest::FieldSelected(const std::string& text) {
    Keyboard().Open(text, device::ScreenKeyboard::Layout::Default, false);
}

void InputTest::OpenKeyboard(device::ScreenKeyboard::Layout layout, bool multiline) {
    Keyboard().Open(_inputField ? _inputField->text() : std::string(), layout, multiline);
}

void InputTest::ToggleKeyboardInputLine() {
    Keyboard().set_hideInput(!Keyboard().hideInput());
}

void InputTest::MoveCaretToEnd() {
    if (_inputField)
        _inputField->set_caretPosition(_inputField->text().size());
}

void InputTest::HideKeyboard() {
    Keyboard().Hide();
}

void InputTest::Send() {
    OpenKeyboard(device::ScreenKeyboard::Layout::Default, false);
    BlockTouches();
    if (_inputField)
        toolkit::EventSystem::SetSelectedGameObject(_inputField->gameObject());
    StartRoutine(ClearAndHideLater());
}

engine::Routine InputTest::ClearAndHideLater() {
    co_await engine::WaitForSeconds(kSendSeconds);
    // The field may have been destroyed during the wait, so it is tested again.
    if (_inputField)
        _inputField->set_text("");
    HideKeyboard();
}

void InputTest::BlockTouches() {
    if (touchesBlocked_)
        return;
    touchesBlocked_ = true;
    toolkit::EventSystem::SetInteractionEnabled(false);
}

void InputTest::Update() {
    const bool visible = Keyboard().visible();
    if (visible && !keyboardWasVisible_)
        KeyboardShown();
    else if (!visible && keyboardWasVisible_)
        KeyboardHidden();
    keyboardWasVisible_ = visible;
}

void InputTest::KeyboardShown() {
    toolkit::Canvas* root = _canvas ? _canvas->rootCanvas() : nullptr;
    // Turns screen pixels into canvas units: 600 pixels at scale 2 make a spacer of 300. The
    // fallback of 1 covers a missing canvas and prevents a division by zero.
    const float scale = root != nullptr && root->scaleFactor() > 0 ? root->scaleFactor() : 1.0f;
    MoveSpacerTo(static_cast<float>(Keyboard().heightPixels()) / scale, true);
    if (_hideKeyboardArea)
        _hideKeyboardArea->SetActive(true);
}

void InputTest::KeyboardHidden() {
    if (_hideKeyboardArea)
        _hideKeyboardArea->SetActive(false);
    MoveSpacerTo(0, false);
}

void InputTest::KeyboardGone() {
    if (touchesBlocked_) {
        touchesBlocked_ = false;
        toolkit::EventSystem::SetInteractionEnabled(true);
    }
    if (_inputField &&
        toolkit::EventSystem::currentSelectedGameObject() == _inputField->gameObject())
        toolkit::EventSystem::SetSelectedGameObject(nullptr);
}

void InputTest::MoveSpacerTo(float height, bool growing) {
    // Without a spacer there is no tween whose end could call KeyboardGone, so hiding calls it at
    // once.
    if (!_keyboardSpacer) {
        if (!growing)
            KeyboardGone();
        return;
    }
    toolkit::LayoutElement* spacer = _keyboardSpacer.get();
    toolkit::Tweens::Kill(spacer);
    // The tween's functions hold a Ref instead of the raw pointer because the spacer can be
    // destroyed while the tween runs.
    const engine::Ref<toolkit::LayoutElement> target(spacer);
    auto getter = [target] { return target ? std::max(0.0f, target->preferredHeight()) : 0.0f; };
    auto setter = [target](float value) {
        if (target)
            target->set_preferredHeight(value);
    };
    auto tween = toolkit::Tweens::To<float>(getter, setter, height, kSpacerSeconds, spacer);
    tween->SetEase(growing ? toolkit::Ease::OutQuad : toolkit::Ease::InQuad);
    // Growing must not end in KeyboardGone, which would lift the block that Send has just set.
    if (!growing) {
        const engine::Ref<InputTest> self(this);
        tween->OnComplete([self] {
            if (self)
                self->KeyboardGone();
        });
    }
}
