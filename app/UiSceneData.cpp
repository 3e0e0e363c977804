/*
 * Loads the toolkit's animations, popup templates and sounds from files and adds this app's own
 * changes to the popups. LoadUiSceneData runs the steps in the order they need: animations first,
 * because the popup templates look them up by name while loading, then the templates, then the
 * scripts and decorations on top. Each template becomes a factory that builds, themes and, for
 * listed names, resizes a popup whenever it is called.
 */
#include "UiSceneData.h"

#include <algorithm>
#include <iterator>

#include "EconomyPopupsScene.h"
#include "FirstGamePopupsScene.h"
#include "MessagePopupsScene.h"
#include "PlayNowPopupScene.h"
#include "PopupBoxFit.h"
#include "ShareCardsScene.h"
#include "SocialPopupsScene.h"
#include "Theme.h"

#include "engine/Debug.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/SoundManager.h"
#include "toolkit/ViewAnimation.h"

namespace {

// The popups that hold only their labels and buttons, their texts mostly set
// by the caller: their box follows the texts, from a card that still reads
// as a popup to one that leaves the screen's edges clear.
constexpr const char* kLabelFittedPopups[] = {
    "OneOptionNoSubtitleShortPopup", "OneOptionNoSubtitlePopup", "OneOptionPopup",
    "OneOptionWithClosePopup",       "SimpleMessagePopup",       "TwoOptionsPopup",
    "TwoOptionsHighPopup",           "TwoOptionsRedButtonPopup", "TwoOptionsRedButtonHighPopup",
    "SingleInputFieldPopup",         "RatingPopup",              "AdsPopup",
    "AdRemovalPopup",                "FreeCoinsPopup",           "FreeRewardPopup",
    "DailyChallengeCompletedPopup",  "JOEPopup",                 "GameModePopup",
    "SearchUserPopup",               "NoUserFoundNotificationPopup", "FriendInvitePopup",
};
constexpr float kFittedPopupMinHeight = 240;
constexpr float kFittedPopupMaxHeight = 1100;

// The whole name has to match, including case; a popup that is not listed keeps the box size from
// its template.
bool FollowsItsLabels(const std::string& name) {
    return std::find(std::begin(kLabelFittedPopups), std::end(kLabelFittedPopups), name) !=
           std::end(kLabelFittedPopups);
}

}  // namespace

// The animation presets are read as they are at this moment, so they have to be set before the
// call. If loading fails, nothing is registered.
bool RegisterPopupTemplates(const std::string& file) {
    std::string error;
    auto templates =
        toolkit::PopupTemplate::LoadFile(file, toolkit::ViewAnimation::presets(), &error);
    if (!templates) {
        engine::Debug::LogError("Popup templates: " + error);
        return false;
    }
    for (toolkit::PopupTemplate& data : *templates) {
        // A copy, since the template itself is moved into the factory in the same call that takes
        // the name.
        const std::string name = data.name;
        const bool fitted = FollowsItsLabels(name);
        // The factory owns its template and can build from it many times, after the loaded list is
        // gone.
        toolkit::PopupTemplates::Register(
            name,
            [data = std::move(data), fitted](engine::GameObject* parent) {
                auto* popup = data.Build(parent);
                theme::DecoratePopup(popup);
                // Fitted after the theme is applied, so the box is measured with the popup's final
                // look.
                if (fitted)
                    FitPopupBoxToLabels(popup, kFittedPopupMinHeight, kFittedPopupMaxHeight);
                return popup;
            });
    }
    return true;
}

bool LoadViewAnimations(const std::string& file) {
    std::string error;
    auto presets = toolkit::ViewAnimation::LoadPresets(file, &error);
    if (!presets) {
        engine::Debug::LogError("View animations: " + error);
        return false;
    }
    // Reached only after a successful load, so a failed one leaves the earlier presets in place.
    toolkit::ViewAnimation::SetPresets(std::move(*presets));
    return true;
}

bool LoadUiSceneData(const std::string& assetsFolder) {
    // Results are kept and joined at the end, so one failed file does not keep the others from
    // loading.
    const bool animations = LoadViewAnimations(assetsFolder + "/ui/animations.json");
    const bool popups = RegisterPopupTemplates(assetsFolder + "/ui/popups.json");
    ExtendEconomyPopups();
    DecorateSocialPopups();
    DecoratePlayNowPopups();
    // These steps run only when the templates were registered; the three calls above run either
    // way.
    if (popups) {
        AttachMessagePopupScripts();
        AttachFirstGamePopupScripts(assetsFolder);
        DecorateSharePopups();
    }
    const bool sounds = toolkit::SoundManager::LoadDatabases(assetsFolder + "/ui/sounds.json");
    return animations && popups && sounds;
}
