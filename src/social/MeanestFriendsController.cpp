/*
 * Spreads the friends over a fixed set of slots, each a user view and a label matched by index,
 * then shows the block. Slots without a friend are hidden. Awake keeps the first label's text as
 * the format for all labels, so it has to run before SetData overwrites that text.
 */
#include "social/MeanestFriendsController.h"

#include "data/MeanestFriendData.h"
#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"
#include "ui/UserUIItem.h"

void MeanestFriendsController::Awake() {
    if (!_usersRankLabels.empty() && _usersRankLabels.front())
        _initialLabelText = _usersRankLabels.front()->text();
    if (_uiView)
        _uiView->OnHideFinished +=
            engine::Delegate<>::Bind(this, &MeanestFriendsController::ViewHidden);
}

void MeanestFriendsController::OnDestroy() {
    if (_uiView)
        _uiView->OnHideFinished -=
            engine::Delegate<>::Bind(this, &MeanestFriendsController::ViewHidden);
}

void MeanestFriendsController::SetData(
    const std::vector<std::shared_ptr<MeanestFriendData>>* datas) {
    for (std::size_t i = 0; i < _userUiItems.size(); ++i) {
        UserUIItem* item = _userUiItems[i].get();
        toolkit::Text* rank = i < _usersRankLabels.size() ? _usersRankLabels[i].get() : nullptr;
        // A null list, a short list and a null entry all give null here. With three views and two
        // friends the third slot is hidden; friends beyond the last view are ignored.
        const MeanestFriendData* friendData =
            datas != nullptr && i < datas->size() ? (*datas)[i].get() : nullptr;
        if (item != nullptr) {
            item->gameObject()->SetActive(friendData != nullptr);
            if (friendData != nullptr)
                item->SetData(friendData->user);
        }
        if (rank != nullptr) {
            rank->gameObject()->SetActive(friendData != nullptr);
            // The saved format is used because the label's own text holds the previous friend's
            // value after the first fill.
            if (friendData != nullptr)
                rank->set_text(engine::CompositeFormat(_initialLabelText, {friendData->world}));
        }
    }
    Show();
}

void MeanestFriendsController::Show() {
    if (_uiView)
        _uiView->Show();
}

void MeanestFriendsController::Hide() {
    if (_uiView)
        _uiView->Hide();
}

void MeanestFriendsController::Dispose() {
    for (const engine::Ref<UserUIItem>& item : _userUiItems) {
        if (item)
            item->Dispose();
    }
}
