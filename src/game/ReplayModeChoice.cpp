/*
 * Looks up a popup template, tags it for analytics, pairs two buttons with two callbacks and shows
 * it. Each callback sends the design event first and then asks the global UI manager for its
 * screen.
 */
#include "game/ReplayModeChoice.h"

#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/FightScreen.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

template <typename Screen>
void ShowKeepingHistory() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<Screen>(false);
}

}  // namespace

void ReplayModeChoice::Show(const std::string& openerAnalyticsName,
                            const std::string& designEvent) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(TEMPLATE_NAME);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, openerAnalyticsName, TEMPLATE_NAME);
    // Names and callbacks are two lists in the same order, so reordering one needs the same change
    // in the other.
    popup->SetButtonsNames({"fight_mode", "classic_mode"});
    // The event name is copied into the lambda because a tap comes after Show has returned, when
    // the caller's string may be gone.
    auto send = [designEvent] {
        device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(designEvent);
    };
    UIPopupExtensions::SetButtonsCallbacks(popup, {[send] {
                                                       send();
                                                       ShowKeepingHistory<FightScreen>();
                                                   },
                                                   [send] {
                                                       send();
                                                       ShowKeepingHistory<ChallengeHistoryScreen>();
                                                   }});
    popup->Show(false);
}
