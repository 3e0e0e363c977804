#pragma once

#include <functional>
#include <string>

#include "api/InternalResponse.h"
#include "economy/VirtualGoodsManager.h"

class FullShopData;

// What the shop, the offers screen and the currency popups do alike: the busy
// overlay, the popups of a catalogue that failed to load, and the events of a
// rewarded video the player asked for.
class EconomyScreens {
public:
    static void ShowBusy(const std::string& message);
    static void HideBusy();
    // The end of a catalogue load that a screen waited for: the catalogue to
    // loaded, else the connection popup (quit, or retry) or the internal-error
    // or server-error popup, whose go-back returns to the previous screen.
    static void AnswerCatalogueLoad(const InternalResponse& response,
                                    const std::function<void(const FullShopData&)>& loaded,
                                    std::function<void()> retry);
    // Back navigation of a screen whose content could not be loaded.
    static void ShowPreviousScreen();
    // "<analytics name>:<good>:watch_ad" and the attribution event of a video.
    static void SendWatchAdEvents(const std::string& analyticsName,
                                  VirtualGoodsManager::IAPType type);
    // A real-money purchase this device cannot make (no store connected),
    // said in plain words.
    static constexpr const char* PURCHASE_UNAVAILABLE_TITLE = "Not available here";
    static constexpr const char* PURCHASE_UNAVAILABLE_TEXT =
        "Purchases need the phone's app store, and this device has none.\nCoins, videos "
        "and exchanges work as usual.";
    static void ShowPurchaseUnavailable();
    // The good's name as analytics parts write it.
    static std::string LowerName(VirtualGoodsManager::IAPType type);
};
