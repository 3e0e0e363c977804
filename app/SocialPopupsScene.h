#pragma once

// The scripts of the social popups on their templates: the invitation popup
// gets its FriendInvitePopup, wired to the template's two buttons. Call after
// the templates are registered.
void DecorateSocialPopups();

#include "toolkit/SkeletonData.h"
#include "toolkit/ViewsHolder.h"

namespace engine {
class GameObject;
}

// A row of the friends lists: the friend's names, avatar and character
// preview on the given skeleton (the unknown character for the random
// opponent), tapped as a whole.
engine::GameObject* BuildFriendRow(engine::GameObject* parent, toolkit::SkeletonDataPtr skeleton);
// The same with the selection border and mark, for the single-select list.
engine::GameObject* BuildFriendToggleRow(engine::GameObject* parent,
                                         toolkit::SkeletonDataPtr skeleton);
// The single-select list's row template: its rows share one skeleton, read
// with the first row.
toolkit::RowTemplate FriendToggleRowTemplate();
