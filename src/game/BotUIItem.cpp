/*
 * Binds an entry to a bot record and redraws its labels whenever the record raises OnDataUpdate,
 * using the designed reward text as the format each time.
 */
#include "game/BotUIItem.h"

#include "engine/CompositeFormat.h"
#include "toolkit/Text.h"

const std::string& BotUIItem::InitialRewardedText() {
    if (!_initialRewardTextRead) {
        _initialRewardTextRead = true;
        if (_rewardLabel)
            _initialRewardText = _rewardLabel->text();
    }
    return _initialRewardText;
}

void BotUIItem::SetData(std::shared_ptr<BotData> bot) {
    // Must run while Data still points to the old record, whose updates would otherwise keep
    // redrawing this entry.
    Detach();
    Data = std::move(bot);
    if (!Data)
        return;
    Data->OnDataUpdate += engine::Delegate<>::Bind(this, &BotUIItem::UpdateView);
    // Caches the designed text before the label is cleared below; a first read after that would
    // lose the {0} placeholder.
    InitialRewardedText();
    if (_rewardLabel)
        _rewardLabel->set_text(std::string());
    UpdateView();
}

void BotUIItem::UpdateView() {
    if (!Data)
        return;
    if (_difficultyLabel)
        _difficultyLabel->set_text(Data->name);
    if (_rewardLabel)
        _rewardLabel->set_text(
            engine::CompositeFormat(InitialRewardedText(), {static_cast<long long>(Data->coin_reward)}));
}

void BotUIItem::UserSelected() {
    if (UserSelectDelegate && Data)
        UserSelectDelegate(Data);
}

void BotUIItem::Detach() {
    if (Data)
        Data->OnDataUpdate -= engine::Delegate<>::Bind(this, &BotUIItem::UpdateView);
}

void BotUIItem::OnDestroy() {
    Detach();
    engine::Component::OnDestroy();
}
