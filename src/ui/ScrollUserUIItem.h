#pragma once

#include "engine/Math.h"
#include "ui/UserUIItem.h"

namespace toolkit {
class Image;
class UIButton;
}  // namespace toolkit

// A list row: a user item with an action button, tinted by whether the user
// may be chosen, and an invite button.
class ScrollUserUIItem : public UserUIItem {
public:
    void UpdateView() override;
    // The invite button's handler.
    void UserInvite();

    // Scene values.
    engine::Ref<toolkit::UIButton> playButton;
    engine::Ref<toolkit::Image> buttonImage;
    engine::Color disabledButtonColor{0.5f, 0.5f, 0.5f, 1.0f};
};
