#pragma once

// Puts the push-message and reward popup scripts (with their user items,
// topic tiles and amount blocks) on the popup templates of the same names.
// Call after the templates are registered.
void AttachMessagePopupScripts();
