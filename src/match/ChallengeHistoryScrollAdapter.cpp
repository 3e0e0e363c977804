/*
 * Feeds a recycling scroll list from a shared vector of history rows. The Accepts tests of the
 * holder classes are the one place where a row's kind is decided: KindOf runs them in turn, and
 * the holder class, the template and the reuse check all follow from them. SetData replaces the
 * rows and then asks for their sizes. After that the list calls back to create a holder, bind a
 * row to it, and release the view's content before the holder is reused or destroyed.
 */
#include "match/ChallengeHistoryScrollAdapter.h"

#include <utility>

#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "data/ChallengeHistoryReportData.h"
#include "engine/GameObject.h"
#include "match/ChallengeHistoryBaseUiItem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"

namespace {

// Player and opponent answers share one data class, so their two holders start from this cast and
// differ only in how they read IsPlayer. The pointer form gives null for another row type instead
// of throwing.
const ChallengeHistoryAnswerData* AsAnswer(const BaseChallengeHistoryData& row) {
    return dynamic_cast<const ChallengeHistoryAnswerData*>(&row);
}

}  // namespace

// The view stays null when there is no root or the root lacks the component. Binding, recycling
// and destroying each check for that, so such a holder simply shows no data.
void ChallengeHistoryScrollAdapter::BaseViewHolder::CollectViews() {
    view = root != nullptr ? root->GetComponent<ChallengeHistoryBaseUiItem>() : nullptr;
}

void ChallengeHistoryScrollAdapter::BaseViewHolder::OnBeforeDestroy() {
    if (view != nullptr)
        view->Dispose();
}

bool ChallengeHistoryScrollAdapter::QuestionViewHolder::Accepts(
    const BaseChallengeHistoryData& row) const {
    return dynamic_cast<const ChallengeHistoryQuestionData*>(&row) != nullptr;
}

bool ChallengeHistoryScrollAdapter::PlayerAnswerViewHolder::Accepts(
    const BaseChallengeHistoryData& row) const {
    const ChallengeHistoryAnswerData* answer = AsAnswer(row);
    return answer != nullptr && answer->IsPlayer;
}

// The exact opposite of the player test within the same data class: an answer row is accepted by
// one of the two holders and never by both.
bool ChallengeHistoryScrollAdapter::OpponentAnswerViewHolder::Accepts(
    const BaseChallengeHistoryData& row) const {
    const ChallengeHistoryAnswerData* answer = AsAnswer(row);
    return answer != nullptr && !answer->IsPlayer;
}

bool ChallengeHistoryScrollAdapter::CorrectAnswerViewHolder::Accepts(
    const BaseChallengeHistoryData& row) const {
    return dynamic_cast<const ChallengeHistoryCorrectAnswerData*>(&row) != nullptr;
}

bool ChallengeHistoryScrollAdapter::ReportViewHolder::Accepts(
    const BaseChallengeHistoryData& row) const {
    return dynamic_cast<const ChallengeHistoryReportData*>(&row) != nullptr;
}

// The rows must be in place before the sizes are requested, because the size loop runs over the
// new count.
void ChallengeHistoryScrollAdapter::SetData(std::vector<RowPtr> rows) {
    Data.ResetItems(std::move(rows));
    ApplyFullSizes();
}

void ChallengeHistoryScrollAdapter::Dispose() {
    Data.ResetItems({});
}

void ChallengeHistoryScrollAdapter::SetInteraction(bool interactable) {
    if (auto* image = gameObject()->GetComponent<toolkit::Image>())
        image->set_raycastTarget(interactable);
}

// Goes through the virtual FullItemSize, so a derived list that measures its rows has its own
// sizes applied here.
void ChallengeHistoryScrollAdapter::ApplyFullSizes() {
    for (int i = 0; i < Data.Count(); ++i)
        RequestChangeItemSize(i, FullItemSize(i));
}

float ChallengeHistoryScrollAdapter::FullItemSize(int itemIndex) const {
    return static_cast<float>(Data[itemIndex]->GetSize());
}

// The holder class and the template are both chosen from the same row, which keeps them matched. A
// new RowKind needs a case here, since Init is called on the holder without a null check.
std::unique_ptr<toolkit::ViewsHolder> ChallengeHistoryScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    const BaseChallengeHistoryData& row = *Data[itemIndex];
    std::unique_ptr<BaseViewHolder> holder;
    switch (KindOf(row)) {
    case RowKind::Question: holder = std::make_unique<QuestionViewHolder>(); break;
    case RowKind::PlayerAnswer: holder = std::make_unique<PlayerAnswerViewHolder>(); break;
    case RowKind::OpponentAnswer: holder = std::make_unique<OpponentAnswerViewHolder>(); break;
    case RowKind::CorrectAnswer: holder = std::make_unique<CorrectAnswerViewHolder>(); break;
    case RowKind::Report: holder = std::make_unique<ReportViewHolder>(); break;
    }
    holder->Init(TemplateFor(row), content()->gameObject(), itemIndex);
    return holder;
}

// The cast relies on CreateViewsHolder making nothing but BaseViewHolder descendants. AfterBind
// runs even when the holder has no view.
void ChallengeHistoryScrollAdapter::UpdateViewsHolder(toolkit::ViewsHolder& holder) {
    auto& rowHolder = static_cast<BaseViewHolder&>(holder);
    if (rowHolder.view != nullptr)
        rowHolder.view->SetData(Data[holder.itemIndex]);
    AfterBind(rowHolder);
}

void ChallengeHistoryScrollAdapter::AfterBind(BaseViewHolder& /*holder*/) {
    ScheduleComputeVisibilityTwinPass();
}

// A holder keeps the template it was made from, so it may take only a row its own class accepts.
// An opponent answer offered to a player holder gives false.
bool ChallengeHistoryScrollAdapter::IsRecyclable(toolkit::ViewsHolder& holder, int itemIndex) {
    return static_cast<BaseViewHolder&>(holder).Accepts(*Data[itemIndex]);
}

// Releases the content of the row being left, while the holder and its view object stay in use.
void ChallengeHistoryScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(
    toolkit::ViewsHolder& holder, int /*newItemIndex*/) {
    auto& rowHolder = static_cast<BaseViewHolder&>(holder);
    if (rowHolder.view != nullptr)
        rowHolder.view->Dispose();
}

const toolkit::RowTemplate& ChallengeHistoryScrollAdapter::TemplateFor(
    const BaseChallengeHistoryData& row) const {
    switch (KindOf(row)) {
    case RowKind::Question: return questionTemplate;
    case RowKind::PlayerAnswer: return playerTemplate;
    case RowKind::OpponentAnswer: return opponentTemplate;
    case RowKind::CorrectAnswer: return correctAnswerTemplate;
    // Report leaves the switch for the return below it, which gives the function a result on every
    // path.
    case RowKind::Report: break;
    }
    return reportTemplate;
}

// Throwaway holders are built just to ask their Accepts. Report is the fallback and is not tested,
// so a row that the four tests refuse is drawn with the report template.
ChallengeHistoryScrollAdapter::RowKind ChallengeHistoryScrollAdapter::KindOf(
    const BaseChallengeHistoryData& row) {
    if (QuestionViewHolder{}.Accepts(row))
        return RowKind::Question;
    if (PlayerAnswerViewHolder{}.Accepts(row))
        return RowKind::PlayerAnswer;
    if (OpponentAnswerViewHolder{}.Accepts(row))
        return RowKind::OpponentAnswer;
    if (CorrectAnswerViewHolder{}.Accepts(row))
        return RowKind::CorrectAnswer;
    return RowKind::Report;
}
