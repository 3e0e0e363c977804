/*
 * Grows a new row in and shrinks a removed one away, one animation at a time, held in animation_.
 * InsertRow and RemoveRow first finish whatever is running, then start a new state that Update
 * advances each frame. ApplyAmount turns the progress into a row size, and EndAnimation deletes
 * the row if it was shrinking. A removed row therefore stays in Data until its animation ends.
 */
#include "match/ChallengeHistoryScrollAdapterAnimated.h"

#include <algorithm>
#include <utility>

#include "engine/Time.h"
#include "toolkit/RectTransform.h"

// Linear blend from start to target. With a duration of 0.5 and 0.125 elapsed, t is 0.25: a row
// going from 0 to 1 is at 0.25, one going from 1 to 0 is at 0.75.
float ChallengeHistoryScrollAdapterAnimated::InsertDeleteAnimationState::CurrentAmount() const {
    // The clamp keeps a long last frame from overshooting the target, and a duration of zero jumps
    // straight to it without dividing.
    const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
    return startAmount + static_cast<float>(t) * (targetAmount - startAmount);
}

// The base class creates holders through this virtual call, so the templates in myParams replace
// the base class's own fields.
const toolkit::RowTemplate& ChallengeHistoryScrollAdapterAnimated::TemplateFor(
    const BaseChallengeHistoryData& row) const {
    switch (KindOf(row)) {
    case RowKind::Question: return myParams.questionTemplate;
    case RowKind::PlayerAnswer: return myParams.playerTemplate;
    case RowKind::OpponentAnswer: return myParams.opponentTemplate;
    case RowKind::CorrectAnswer: return myParams.correctAnswerTemplate;
    case RowKind::Report: break;
    }
    return myParams.reportTemplate;
}

void ChallengeHistoryScrollAdapterAnimated::InsertRow(int index, RowPtr row) {
    // Comes before the range check because finishing a removal shortens the list. With five rows
    // and one shrinking, four are left, so index 5 is refused and index 4 appends.
    FinishAnimationAtOnce();
    if (index < 0 || index > Data.Count())
        return;
    row->ExpandedAmount = 0;
    Data.InsertItems(index, {std::move(row)}, myParams.freezeAtEndEdge);
    animation_ = InsertDeleteAnimationState{index, 0, 1};
    // Collapses the row at once, so it doesn't wait at another size for the next Update.
    ApplyAmount(0);
}

void ChallengeHistoryScrollAdapterAnimated::RemoveRow(int index) {
    FinishAnimationAtOnce();
    if (index < 0 || index >= Data.Count())
        return;
    animation_ = InsertDeleteAnimationState{index, Data[index]->ExpandedAmount, 0};
}

void ChallengeHistoryScrollAdapterAnimated::Update() {
    ChallengeHistoryScrollAdapter::Update();
    if (!animation_)
        return;
    animation_->elapsed += engine::Time::deltaTime();
    if (myParams.itemAnimationPivotMiddle)
        keepEndEdgeThisFrame_ = !keepEndEdgeThisFrame_;
    // The amount is applied before the end is checked, so the last frame lands exactly on the
    // target.
    ApplyAmount(animation_->CurrentAmount());
    if (animation_->IsDone())
        EndAnimation();
}

void ChallengeHistoryScrollAdapterAnimated::FinishAnimationAtOnce() {
    if (!animation_)
        return;
    animation_->elapsed = animation_->duration;
    ApplyAmount(animation_->targetAmount);
    EndAnimation();
}

// The row takes the amount and its size the blend from a sliver to its full
// size; with the end edge kept still the list scrolls by what the row grew.
void ChallengeHistoryScrollAdapterAnimated::ApplyAmount(float amount) {
    const int index = animation_->index;
    // SetData or Dispose can shorten the list while an animation runs, leaving its index past the
    // end.
    if (index >= Data.Count())
        return;
    Data[index]->ExpandedAmount = amount;
    const float full = FullItemSize(index);
    // With a full size of 200, an amount of 0.5 gives 0.1 + 199.9 * 0.5 = 100.05.
    const float size = MinimumSize() + (full - MinimumSize()) * amount;
    // Taken before the new size is requested, as it needs the old one. It is negative while a row
    // shrinks.
    const float grown = size - itemSize(index);
    RequestChangeItemSize(index, size);
    if (keepEndEdgeThisFrame_)
        ScrollBy(grown);
}

void ChallengeHistoryScrollAdapterAnimated::EndAnimation() {
    // Copied because the reset destroys the state. The reset comes first, so IsAnimating is
    // already false when the row is removed.
    const InsertDeleteAnimationState done = *animation_;
    animation_.reset();
    if (done.targetAmount == 0 && done.index < Data.Count())
        Data.RemoveItems(done.index, 1, myParams.freezeAtEndEdge);
}

// Until a holder of this kind has been measured, the size given by the row's data stands in.
// ApplyAmount asks again on each call, so a running animation picks up the measured height as soon
// as it exists.
float ChallengeHistoryScrollAdapterAnimated::FullItemSize(int itemIndex) const {
    auto measured = measuredSizes_.find(KindOf(*Data[itemIndex]));
    return measured != measuredSizes_.end() ? measured->second
                                            : ChallengeHistoryScrollAdapter::FullItemSize(itemIndex);
}

// A fresh row still has its template's height: that is its kind's full size,
// taken once. Bound rows are never measured again, so an animated row keeps
// the size the animation gives it.
std::unique_ptr<toolkit::ViewsHolder> ChallengeHistoryScrollAdapterAnimated::CreateViewsHolder(
    int itemIndex) {
    std::unique_ptr<toolkit::ViewsHolder> holder =
        ChallengeHistoryScrollAdapter::CreateViewsHolder(itemIndex);
    const RowKind kind = KindOf(*Data[itemIndex]);
    // A height of zero is not stored, which leaves the kind open for a later holder to measure.
    if (measuredSizes_.count(kind) == 0 && holder->rect != nullptr &&
        holder->rect->rect().height > 0)
        measuredSizes_.emplace(kind, holder->rect->rect().height);
    return holder;
}

void ChallengeHistoryScrollAdapterAnimated::AfterBind(BaseViewHolder& /*holder*/) {}
