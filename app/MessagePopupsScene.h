#pragma once

// Puts the scripts of the new-connection and tournament reward popups (with
// their user items, topic tile and reward label) on the templates of the same
// names; the challenge and currency popups are decorated with their own work.
// Call after the templates are registered.
void AttachMessagePopupScripts();
