/*
 * Gathers the overlay, popup, navigation and analytics steps that several shop screens share, as
 * static functions without state of their own. A screen that waits for a catalogue hands the
 * response to AnswerCatalogueLoad together with what to do on success and on retry. The manager
 * singletons are looked up on each call, and where one is absent the step is skipped.
 */
#include "economy/EconomyScreens.h"

#include <any>
#include <memory>

#include "accounts/MessagePopup.h"
#include "core/AnalyticsManager.h"
#include "data/FullShopData.h"
#include "device/AttributionService.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

void EconomyScreens::ShowBusy(const std::string& message) {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite(message);
}

void EconomyScreens::HideBusy() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

void EconomyScreens::AnswerCatalogueLoad(const InternalResponse& response,
                                         const std::function<void(const FullShopData&)>& loaded,
                                         std::function<void()> retry) {
    if (response.Result == InternalResponse::InternalResult::Completed) {
        // The pointer form of any_cast gives null instead of throwing when the payload has another
        // type, and the second test rejects an empty shared pointer. The callback gets a reference
        // to a catalogue that the response holds, so it must not keep that reference beyond the
        // response's life.
        if (auto* catalogue = std::any_cast<std::shared_ptr<FullShopData>>(&response.Data);
            catalogue && *catalogue)
            loaded(**catalogue);
        return;
    }
    auto back = [] { ShowPreviousScreen(); };
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    // A connection error is tested first, so it gets the retry popup whatever the result code is;
    // the server's own error data is used only when neither earlier case applies.
    if (response.HasConnectionError())
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
    else if (response.Result == InternalResponse::InternalResult::InternalError)
        screens->ShowInternalErrorNotification(back);
    else
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, back);
}

void EconomyScreens::ShowPurchaseUnavailable() {
    MessagePopup::ShowNotice(PURCHASE_UNAVAILABLE_TITLE, PURCHASE_UNAVAILABLE_TEXT);
}

void EconomyScreens::ShowPreviousScreen() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowPreviousScreen();
}

void EconomyScreens::SendWatchAdEvents(const std::string& analyticsName,
                                       VirtualGoodsManager::IAPType type) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        analyticsName + ":" + LowerName(type) + ":" + std::string(AnalyticsManager::WATCH_AD));
    device::Services::Get<device::AttributionService>().TrackEvent(
        std::string(AnalyticsManager::AttributionTokens::WATCH_AD));
}

std::string EconomyScreens::LowerName(VirtualGoodsManager::IAPType type) {
    return engine::Culture::ToLower(EnumName(type));
}
