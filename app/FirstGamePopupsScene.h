#pragma once

#include <string>

// Puts the first-game popup's script on its template with the four character
// buttons, the topic tile and the questions label, and the post-game popup's
// script with the player's name and character view. Call after the templates
// are registered.
void AttachFirstGamePopupScripts(const std::string& assetsFolder);
