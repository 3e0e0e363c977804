#pragma once

// The scripts of the social popups on their templates: the invitation popup
// gets its FriendInvitePopup, wired to the template's two buttons. Call after
// the templates are registered.
void DecorateSocialPopups();
