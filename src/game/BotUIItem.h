#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/BotData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}  // namespace toolkit

// One bot to play against: its difficulty and the coins it pays, kept in
// step with the bot's record.
class BotUIItem : public engine::Component {
public:
    using UserItemSelected = std::function<void(std::shared_ptr<BaseUserData>)>;

    // Scene values.
    engine::Ref<toolkit::Text> _difficultyLabel;
    // Its designed text holds {0} for the coins.
    engine::Ref<toolkit::Text> _rewardLabel;

    std::shared_ptr<BotData> Data;
    UserItemSelected UserSelectDelegate;

    virtual void SetData(std::shared_ptr<BotData> bot);
    // The entry's button.
    void UserSelected();
    // The reward label's text as designed, read on first use.
    const std::string& InitialRewardedText();

protected:
    virtual void UpdateView();
    void OnDestroy() override;

private:
    void Detach();

    std::string _initialRewardText;
    bool _initialRewardTextRead = false;
};
