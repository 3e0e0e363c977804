#pragma once

#include <memory>

#include "data/BaseUserData.h"
#include "engine/Object.h"
#include "ui/BasePopup.h"

class CharacterController;
class UserUIItem;

// After a new player's first game: the player with the character that
// fought it, and on continuing the request to allow push messages when the
// device does not allow them yet and they were never asked for.
class FirstPostGamePopup : public BasePopup {
public:
    static constexpr const char* TEMPLATE_NAME = "FirstPostFightPopup";

    // The opponent is not shown.
    void SetData(std::shared_ptr<BaseUserData> player, std::shared_ptr<BaseUserData> opponent);
    // The popup's button.
    void Continue();
    void Dispose() override;

    const std::shared_ptr<BaseUserData>& player() const { return _playerData; }

    // Scene values.
    engine::Ref<UserUIItem> _playerUIItem;
    engine::Ref<CharacterController> _characterController;

private:
    std::shared_ptr<BaseUserData> _playerData;
};
