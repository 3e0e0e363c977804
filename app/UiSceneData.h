#pragma once

#include <string>

// The UI toolkit's scene data: the popup templates and their animations
// (assets/ui/popups.json) and the sound databases (assets/ui/sounds.json).
// Returns false when a file cannot be read; what could be read is in place
// and the reason is in the log.
bool LoadUiSceneData(const std::string& assetsFolder);

// Registers every template of a popups file as a popup factory.
bool RegisterPopupTemplates(const std::string& file);
