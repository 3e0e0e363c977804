#pragma once

#include <memory>

#include "data/CharacterData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
class UIView;
}  // namespace toolkit

// One cell of the character gallery's grid. As it stands it is the empty
// place that closes the grid; the character cell derives from it.
class BaseCharacterPreviewUIItem : public engine::Component {
public:
    // Scene values.
    engine::Ref<toolkit::UIView> _imageUIView;
    engine::Ref<toolkit::UIView> _labelUiView;
    engine::Ref<toolkit::Image> _previewImage;

    // The entry behind the cell; null for an empty place.
    std::shared_ptr<CharacterData> Data;
    engine::Event<BaseCharacterPreviewUIItem*> OnSelect;

    virtual void SetData(toolkit::SpritePtr preview, std::shared_ptr<CharacterData> data);
    virtual void UpdateView() {}
    virtual void Show();
    virtual void Hide();
    virtual void Dispose();
    // Bound to the cell's button.
    void Select();
};
