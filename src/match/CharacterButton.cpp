/*
 * Keeps a character button's look in step with its toggle. Start hooks the toggle and draws the
 * first state; from then on each change passes through ToggleChanged, which reports a switch-on to
 * OnSelect, and ends in UpdateView. SetData fills in portrait and name apart from that state.
 */
#include "match/CharacterButton.h"

#include <string>

#include "match/CharacterAssetManager.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace {

constexpr double kGlowSeconds = 1;
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr engine::Color kClearWhite{1, 1, 1, 0};

}  // namespace

void CharacterButton::Start() {
    // Must be read before UpdateView, which may move the button to the end of its siblings.
    _initialSiblingIndex = gameObject()->siblingIndex();
    if (_toggle)
        _toggle->onValueChanged +=
            engine::Delegate<bool>::Bind(this, &CharacterButton::ToggleChanged);
    UpdateView();
}

void CharacterButton::OnDestroy() {
    if (_toggle)
        _toggle->onValueChanged -=
            engine::Delegate<bool>::Bind(this, &CharacterButton::ToggleChanged);
}

void CharacterButton::SetData(std::shared_ptr<CharacterData> data) {
    Data = std::move(data);
    // Asked first because the getter would answer an unknown slug with another character's
    // portrait.
    if (_portraitImage && Data && CharacterAssetManager::HasCharacterAsset(Data->slug))
        _portraitImage->set_texture(
            CharacterAssetManager::GetCharacterAssetBySlug(Data->slug)->PortraitTexture.get());
    if (!_label || !Data)
        return;
    // Works on a copy, so Data keeps its spaces. Each space breaks the line: three words take
    // three lines.
    std::string name = Data->name;
    for (char& c : name)
        if (c == ' ')
            c = '\n';
    _label->set_text(name);
}

void CharacterButton::Glow() {
    if (!_selectedImage || (_toggle && _toggle->isOn()))
        return;
    // Two loops of one second, there and back: the pulse lasts two seconds and ends clear again.
    toolkit::WidgetTweens::Color(_selectedImage.get(), kOpaqueWhite, kGlowSeconds)
        ->SetEase(toolkit::Ease::InOutCubic)
        ->SetLoops(2, toolkit::LoopType::Yoyo);
}

void CharacterButton::ToggleChanged(bool isOn) {
    if (isOn) {
        // A pulse still running would go on fading the highlight that UpdateView is about to set.
        if (_selectedImage)
            toolkit::Tweens::Kill(_selectedImage.get());
        OnSelect(this);
    }
    UpdateView();
}

void CharacterButton::UpdateView() {
    const bool on = _toggle && _toggle->isOn();
    if (_selectedImage)
        _selectedImage->set_color(on ? kOpaqueWhite : kClearWhite);
    if (on)
        gameObject()->SetAsLastSibling();
    else
        gameObject()->SetSiblingIndex(_initialSiblingIndex);
    if (_label) {
        _label->set_fontSize(on ? _selectedFontSize : _normalFontSize);
        _label->set_color(on ? _selectedColor : _normalColor);
    }
}
