#include "UiSceneData.h"

#include "EconomyPopupsScene.h"
#include "FirstGamePopupsScene.h"
#include "MessagePopupsScene.h"
#include "PlayNowPopupScene.h"
#include "ShareCardsScene.h"
#include "SocialPopupsScene.h"
#include "Theme.h"

#include "engine/Debug.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/SoundManager.h"
#include "toolkit/ViewAnimation.h"

bool RegisterPopupTemplates(const std::string& file) {
    std::string error;
    auto templates =
        toolkit::PopupTemplate::LoadFile(file, toolkit::ViewAnimation::presets(), &error);
    if (!templates) {
        engine::Debug::LogError("Popup templates: " + error);
        return false;
    }
    for (toolkit::PopupTemplate& data : *templates) {
        const std::string name = data.name;
        toolkit::PopupTemplates::Register(
            name,
            [data = std::move(data)](engine::GameObject* parent) {
                auto* popup = data.Build(parent);
                theme::DecoratePopup(popup);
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
    toolkit::ViewAnimation::SetPresets(std::move(*presets));
    return true;
}

bool LoadUiSceneData(const std::string& assetsFolder) {
    const bool animations = LoadViewAnimations(assetsFolder + "/ui/animations.json");
    const bool popups = RegisterPopupTemplates(assetsFolder + "/ui/popups.json");
    ExtendEconomyPopups();
    DecorateSocialPopups();
    DecoratePlayNowPopups();
    if (popups) {
        AttachMessagePopupScripts();
        AttachFirstGamePopupScripts(assetsFolder);
        DecorateSharePopups();
    }
    const bool sounds = toolkit::SoundManager::LoadDatabases(assetsFolder + "/ui/sounds.json");
    return animations && popups && sounds;
}
