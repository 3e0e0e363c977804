/*
 * Ties a row view to one row's data and to the moment that row is revealed. SetData drops the old
 * row's subscription, then either shows the views at once or hides them and waits for
 * OnAnimationStart, whose handler shows them. Dispose and OnDestroy both end the subscription, so
 * a row that outlives the view does not call into it.
 */
#include "match/ChallengeHistoryBaseUiItem.h"

#include "toolkit/Text.h"
#include "toolkit/UIView.h"

namespace {
using AnimationDelegate = engine::Delegate<BaseChallengeHistoryData*, bool>;
}

void ChallengeHistoryBaseUiItem::SetData(std::shared_ptr<BaseChallengeHistoryData> row) {
    Unsubscribe();
    Data = std::move(row);
    if (!Data)
        return;
    // A row already revealed gets no subscription; its views appear instantly instead of waiting
    // for an event.
    if (Data->IsAnimated) {
        ShowViews(true);
        return;
    }
    Data->OnAnimationStart +=
        AnimationDelegate::Bind(this, &ChallengeHistoryBaseUiItem::OnRowAnimationStart);
    HideViews();
}

void ChallengeHistoryBaseUiItem::UpdateView() {
    if (mainLabel && Data)
        mainLabel->set_text(Data->Title);
}

void ChallengeHistoryBaseUiItem::Dispose() {
    if (mainLabel)
        mainLabel->set_text({});
    Unsubscribe();
}

void ChallengeHistoryBaseUiItem::OnDestroy() {
    Unsubscribe();
}

void ChallengeHistoryBaseUiItem::OnRowAnimationStart(BaseChallengeHistoryData*,
                                                     bool instantAction) {
    ShowViews(instantAction);
}

void ChallengeHistoryBaseUiItem::Unsubscribe() {
    if (Data)
        Data->OnAnimationStart -=
            AnimationDelegate::Bind(this, &ChallengeHistoryBaseUiItem::OnRowAnimationStart);
}

void ChallengeHistoryBaseUiItem::ShowViews(bool instantAction) {
    for (const engine::Ref<toolkit::UIView>& view : uiViews)
        if (view)
            view->Show(instantAction);
}

void ChallengeHistoryBaseUiItem::HideViews() {
    for (const engine::Ref<toolkit::UIView>& view : uiViews)
        if (view)
            view->Hide(true);
}
