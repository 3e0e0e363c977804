#include "UiSceneData.h"

#include "engine/Debug.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/SoundManager.h"

bool RegisterPopupTemplates(const std::string& file) {
    std::string error;
    auto templates = toolkit::PopupTemplate::LoadFile(file, &error);
    if (!templates) {
        engine::Debug::LogError("Popup templates: " + error);
        return false;
    }
    for (toolkit::PopupTemplate& data : *templates) {
        const std::string name = data.name;
        toolkit::PopupTemplates::Register(
            name, [data = std::move(data)](engine::GameObject* parent) { return data.Build(parent); });
    }
    return true;
}

bool LoadUiSceneData(const std::string& assetsFolder) {
    const bool popups = RegisterPopupTemplates(assetsFolder + "/ui/popups.json");
    const bool sounds = toolkit::SoundManager::LoadDatabases(assetsFolder + "/ui/sounds.json");
    return popups && sounds;
}
