/*
 * Shows a chat as rows built from one of two templates, chosen by sender, and keeps each height in
 * step with its text. Binding a row marks its message and size fitter as pending and schedules a
 * second layout pass; LateUpdate clears both marks after the base class has run. A change of
 * viewport size puts the whole list through the same cycle. Replacing or adding messages goes
 * through Data, and the jumps and scrolls to the end take the last index from its count.
 */
#include "social/ChatScrollAdapter.h"

#include "engine/GameObject.h"
#include "social/ChatMessageUIItem.h"
#include "toolkit/ContentSizeFitter.h"

void ChatViewHolders::BaseViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<ChatMessageUIItem>() : nullptr;
    fitter = root != nullptr ? root->GetComponent<toolkit::ContentSizeFitter>() : nullptr;
}

void ChatViewHolders::BaseViewHolder::MarkForRebuild() {
    if (fitter != nullptr)
        fitter->set_enabled(true);
}

void ChatViewHolders::BaseViewHolder::UnmarkForRebuild() {
    if (fitter != nullptr)
        fitter->set_enabled(false);
}

void ChatScrollAdapter::Awake() {
    // Every row is measured: a message longer than one line grows its row.
    params.itemSizesFromRows = true;
    ScrollAdapter::Awake();
    ViewportSizeChanged += engine::Delegate<>::Bind(this, &ChatScrollAdapter::ViewportResized);
}

void ChatScrollAdapter::OnDestroy() {
    ViewportSizeChanged -= engine::Delegate<>::Bind(this, &ChatScrollAdapter::ViewportResized);
    ScrollAdapter::OnDestroy();
}

void ChatScrollAdapter::SetItems(std::vector<ChatPtr> items) {
    Data.ResetItems(std::move(items), _params.freezeContentEndEdgeOnCountChange);
    // An empty chat has no last row and would ask for index -1; with 5 messages the jump goes to
    // index 4.
    if (Data.Count() > 0)
        ScrollTo(Data.Count() - 1, 1, 1);
}

void ChatScrollAdapter::AddItemAtEnd(ChatPtr item) {
    Data.InsertItemsAtEnd({std::move(item)}, _params.freezeContentEndEdgeOnCountChange);
    // A scroll on its way to the end (the player's own message, sent as the
    // edit ended) ends at the message just added, not at the one before it.
    if (_scrollToLast && _scrollToLast->IsActive()) {
        // The running tween was aimed at the index that was last before the insert: with 5
        // messages it heads for 4, while the new one sits at 5. It has to stop first, or it would
        // go on moving the list after the jump.
        _scrollToLast->Kill();
        _scrollToLast = nullptr;
        ScrollTo(Data.Count() - 1, 1, 1);
    }
}

void ChatScrollAdapter::SmoothScrollToLast(double seconds) {
    if (Data.Count() > 0)
        _scrollToLast = SmoothScrollTo(Data.Count() - 1, seconds, 1, 1);
}

void ChatScrollAdapter::Dispose() {
    if (_scrollToLast) {
        _scrollToLast->Kill();
        _scrollToLast = nullptr;
    }
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<ChatScrollAdapter::BaseViewHolder> ChatScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    std::unique_ptr<BaseViewHolder> holder;
    // The sender decides both the holder class and the template, and the two must agree:
    // IsRecyclable asks the holder class which messages it can show, so a mismatch would reuse a
    // row on the wrong side.
    const bool player = Data[itemIndex]->PlayerIsSender;
    if (player)
        holder = std::make_unique<PlayerViewHolder>();
    else
        holder = std::make_unique<OpponentViewHolder>();
    holder->Init(player ? _params.playerMessageTemplate : _params.opponentMessageTemplate,
                 content()->gameObject(), itemIndex);
    return holder;
}

bool ChatScrollAdapter::IsRecyclable(BaseViewHolder& holder, int itemIndex) {
    return holder.CanPresentModelType(*Data[itemIndex]);
}

void ChatScrollAdapter::UpdateViewsHolder(BaseViewHolder& holder) {
    const ChatPtr& chat = Data[holder.itemIndex];
    chat->HasPendingSizeChange = true;
    if (holder.item != nullptr)
        holder.item->SetData(chat);
    // A recycled holder comes with the fitter that LateUpdate switched off, so it needs switching
    // on again to measure the new text.
    holder.MarkForRebuild();
    _twinPassPending = true;
    ScheduleComputeVisibilityTwinPass(_params.freezeContentEndEdgeOnCountChange);
}

void ChatScrollAdapter::LateUpdate() {
    ScrollAdapter::LateUpdate();
    if (!_twinPassPending)
        return;
    _twinPassPending = false;
    // The second pass has measured the rows: their sizes stay until their
    // message or the viewport changes.
    for (toolkit::ViewsHolder* bound : boundHolders()) {
        auto* holder = static_cast<BaseViewHolder*>(bound);
        // An index outside the data must not reach Data[]; such a holder is skipped and keeps its
        // fitter as it is.
        if (holder->itemIndex < 0 || holder->itemIndex >= Data.Count())
            continue;
        Data[holder->itemIndex]->HasPendingSizeChange = false;
        holder->UnmarkForRebuild();
    }
}

void ChatScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(BaseViewHolder& holder,
                                                            int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}

void ChatScrollAdapter::ViewportResized() {
    // A new width can wrap any text differently, so messages without a row are marked too. Their
    // fitters are switched on later, when UpdateViewsHolder binds them.
    for (const ChatPtr& chat : Data.List())
        chat->HasPendingSizeChange = true;
    for (toolkit::ViewsHolder* bound : boundHolders())
        static_cast<BaseViewHolder*>(bound)->MarkForRebuild();
    _twinPassPending = true;
    ScheduleComputeVisibilityTwinPass(_params.freezeContentEndEdgeOnCountChange);
}
