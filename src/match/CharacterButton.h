#pragma once

#include <cstddef>
#include <memory>

#include "data/CharacterData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class RawImage;
class Text;
class Toggle;
}  // namespace toolkit

// A character to pick as a switchable button: its portrait, its name on two
// lines, and a highlight that stands it in front of its neighbours while it
// is on.
class CharacterButton : public engine::Component {
public:
    // Scene values.
    engine::Ref<toolkit::Text> _label;
    engine::Color _normalColor = engine::Color::white();
    engine::Color _selectedColor = engine::Color::white();
    engine::Ref<toolkit::Toggle> _toggle;
    float _normalFontSize = 28;
    float _selectedFontSize = 32;
    engine::Ref<toolkit::Image> _selectedImage;
    // Shows the character's portrait from its asset set, when the scene has one.
    engine::Ref<toolkit::RawImage> _portraitImage;

    std::shared_ptr<CharacterData> Data;
    // The toggle turned on.
    engine::Event<CharacterButton*> OnSelect;

    void SetData(std::shared_ptr<CharacterData> data);
    // A short pulse of the highlight that draws the eye to a button not yet picked.
    void Glow();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ToggleChanged(bool isOn);
    void UpdateView();

    std::size_t _initialSiblingIndex = 0;
};
