/*
 * Fills a fixed set of entries with bots and passes the player's choice on. Each Show asks
 * UserManager for the bots, and the answer is paired with the entries by position. A tap comes
 * back through an entry's delegate to BotUserSelected, which reports it and then raises
 * OnOpponentSelect.
 */
#include "game/BotSelectionPopup.h"

#include "accounts/UserManager.h"
#include "data/BotData.h"
#include "game/BotUIItem.h"
#include "toolkit/UIPopup.h"

std::string BotSelectionPopup::GetAnalyticsName() {
    if (_analyticsName.empty())
        _analyticsName = DEFAULT_ANALYTICS_NAME;
    return _analyticsName;
}

// With the default name, the parts "play_with_robot" and "bob" give
// "opponent_selection_popup:play_with_robot:bob".
void BotSelectionPopup::RaiseAnalyticsEvent(const std::vector<std::string>& parts) {
    std::string event = GetAnalyticsName();
    for (const std::string& part : parts)
        event += ":" + part;
    AnalyticsEvent.Invoke(event);
}

void BotSelectionPopup::Show(bool force) {
    if (_popup)
        _popup->Show(force);
    const engine::Ref<BotSelectionPopup> self(this);
    UserManager::GetBots([self](InternalResponse response) {
        using Bots = std::vector<std::shared_ptr<BotData>>;
        if (!self || response.Result != InternalResponse::InternalResult::Completed)
            return;
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing, and the entries then stay as they were.
        if (const Bots* bots = std::any_cast<Bots>(&response.Data))
            self->OnBotsDataLoaded(*bots);
    });
}

void BotSelectionPopup::Hide(bool instantAction) {
    if (_popup)
        _popup->Hide(instantAction);
}

void BotSelectionPopup::OnBotsDataLoaded(std::vector<std::shared_ptr<BotData>> bots) {
    const engine::Ref<BotSelectionPopup> self(this);
    // Stops at the shorter list: with 3 entries and 5 bots, the last 2 bots are not shown.
    for (std::size_t i = 0; i < _botsUiItems.size() && i < bots.size(); ++i) {
        const engine::Ref<BotUIItem>& entry = _botsUiItems[i];
        if (!entry || !bots[i])
            continue;
        entry->SetData(bots[i]);
        entry->UserSelectDelegate = [self](std::shared_ptr<BaseUserData> bot) {
            if (self)
                self->BotUserSelected(std::move(bot));
        };
    }
}

void BotSelectionPopup::Close() {
    RaiseAnalyticsEvent({"close"});
    OnCloseClick.Invoke();
    Hide(false);
}

void BotSelectionPopup::BotUserSelected(std::shared_ptr<BaseUserData> bot) {
    if (!bot)
        return;
    RaiseAnalyticsEvent({"play_with_robot", bot->username});
    UserDataSelected(std::move(bot));
}

void BotSelectionPopup::UserDataSelected(std::shared_ptr<BaseUserData> user) {
    // Stored before the event is raised, so a handler that reads selectedOpponent() finds the new
    // choice.
    _selectedOpponent = user;
    OnOpponentSelect.Invoke(std::move(user));
}
