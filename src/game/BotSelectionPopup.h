#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/BaseUserData.h"
#include "data/BotData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/IAnalyticsListener.h"
#include "ui/IAnalyticsNamable.h"

namespace toolkit {
class UIPopup;
}  // namespace toolkit
class BotUIItem;

// Offers the bots, each with the coins it pays, and reports the chosen one
// to its opener, which decides what follows; the popup does not hide on a
// choice.
class BotSelectionPopup : public engine::Component,
                          public IAnalyticsNamable,
                          public IAnalyticsListener {
public:
    static constexpr const char* DEFAULT_ANALYTICS_NAME = "opponent_selection_popup";

    // Scene values.
    engine::Ref<toolkit::UIPopup> _popup;
    // The template's fixed entries, in order; bots are paired with them by position.
    std::vector<engine::Ref<BotUIItem>> _botsUiItems;
    std::string _analyticsName;

    // "<analytics name>:<part>[:<detail>]" for the opener to send.
    engine::Event<std::string> AnalyticsEvent;
    engine::Event<> OnCloseClick;
    engine::Event<std::shared_ptr<BaseUserData>> OnOpponentSelect;

    std::string GetAnalyticsName() override;
    engine::Event<std::string>& GetAnalyticsEvent() override { return AnalyticsEvent; }
    virtual void Show(bool force);
    virtual void Hide(bool instantAction);
    void OnBotsDataLoaded(std::vector<std::shared_ptr<BotData>> bots);
    // The close button.
    void Close();
    void BotUserSelected(std::shared_ptr<BaseUserData> bot);

    const std::shared_ptr<BaseUserData>& selectedOpponent() const { return _selectedOpponent; }

protected:
    virtual void UserDataSelected(std::shared_ptr<BaseUserData> user);
    void RaiseAnalyticsEvent(const std::vector<std::string>& parts);

    std::shared_ptr<BaseUserData> _selectedOpponent;
};
