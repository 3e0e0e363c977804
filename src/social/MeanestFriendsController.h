#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class MeanestFriendData;
class UserUIItem;

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The friends who beat the user most, each with the friend's world rank in
// the first rank label's designed format.
class MeanestFriendsController : public engine::Component {
public:
    void SetData(const std::vector<std::shared_ptr<MeanestFriendData>>* datas);
    void Show();
    void Hide();
    void Dispose();

    // Scene values: one rank label per user item.
    engine::Ref<toolkit::UIView> _uiView;
    std::vector<engine::Ref<UserUIItem>> _userUiItems;
    std::vector<engine::Ref<toolkit::Text>> _usersRankLabels;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ViewHidden() { Dispose(); }

    std::string _initialLabelText;
};
