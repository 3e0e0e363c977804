#pragma once

#include <string>

// The UI toolkit's scene data: the view animations (assets/ui/animations.json),
// the popup templates (assets/ui/popups.json) and the sound databases
// (assets/ui/sounds.json).
// Returns false when a file cannot be read; what could be read is in place
// and the reason is in the log.
bool LoadUiSceneData(const std::string& assetsFolder);

// The shared show and hide animations (assets/ui/animations.json).
bool LoadViewAnimations(const std::string& file);

// Registers every template of a popups file as a popup factory; animations
// named there are looked up among the loaded view animations.
bool RegisterPopupTemplates(const std::string& file);
