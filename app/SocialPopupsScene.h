#pragma once

// The scripts of the social popups on their templates: the invitation popup
// gets its FriendInvitePopup, wired to the template's two buttons. Call after
// the templates are registered.
void DecorateSocialPopups();

namespace engine {
class GameObject;
}

// A row of the friends lists: the friend's names, avatar and character
// preview (the unknown character for the random opponent), tapped as a whole.
engine::GameObject* BuildFriendRow(engine::GameObject* parent);
// The same with the selection border and mark, for the single-select list.
engine::GameObject* BuildFriendToggleRow(engine::GameObject* parent);
