/*
 * Fills a scroll view with pooled row views and empties it again. SetData picks a template by the
 * row's runtime type, takes a copy from the pool, gives it the row and records the view in items;
 * Dispose hands those views back. SetData appends to items without clearing it, so Dispose has to
 * run between two calls or the earlier rows stay in the list.
 */
#include "match/ChallengeHistoryCustomScrollAdapter.h"

#include "core/ObjectPool.h"
#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"

void ChallengeHistoryCustomScrollAdapter::Start() {
    FindScrollRect();
}

// Called from both Start and SetData, so a list filled before Start still finds its scroll view; a
// value set in the scene is kept.
void ChallengeHistoryCustomScrollAdapter::FindScrollRect() {
    if (!scrollRect)
        scrollRect =
            engine::Ref<toolkit::ScrollRect>(gameObject()->GetComponent<toolkit::ScrollRect>());
}

void ChallengeHistoryCustomScrollAdapter::SetData(
    const std::vector<std::shared_ptr<BaseChallengeHistoryData>>& rows) {
    FindScrollRect();
    if (!scrollRect || scrollRect->content() == nullptr) {
        engine::Debug::LogError("ChallengeHistoryCustomScrollAdapter :: no scroll view content");
        return;
    }
    engine::GameObject* content = scrollRect->content()->gameObject();
    // Through the scroll view first, so that the header lands first in the
    // content and the footer after every row.
    for (const engine::Ref<engine::GameObject>& panel : {topPanel, bottomPanel})
        if (panel)
            panel->SetParent(gameObject(), false);
    if (topPanel)
        topPanel->SetParent(content, false);
    for (const std::shared_ptr<BaseChallengeHistoryData>& row : rows) {
        if (!row)
            continue;
        const std::shared_ptr<engine::Prefab>& original = TemplateFor(*row);
        if (!original)
            continue;
        engine::GameObject* copy = ObjectPool::Instantiate(*original, {0, 0, 0}, 0, content);
        if (copy == nullptr)
            continue;
        auto* view = copy->GetComponent<ChallengeHistoryBaseUiItem>();
        if (view == nullptr) {
            ObjectPool::Destroy(copy);
            continue;
        }
        // Copies of the other templates do not get the callback.
        if (original == reportTemplate)
            if (auto* report = dynamic_cast<ChallengeHistoryReportUiItem*>(view))
                report->ReportQuestionClick = ReportQuestionClick;
        copy->transform().set_localScale(engine::Vector3::one());
        view->SetData(row);
        items.emplace_back(view);
    }
    if (bottomPanel)
        bottomPanel->SetParent(content, false);
}

void ChallengeHistoryCustomScrollAdapter::Dispose() {
    for (const engine::Ref<ChallengeHistoryBaseUiItem>& item : items) {
        if (!item)
            continue;
        // Ends the view's subscription to its row before the copy goes back to the pool, where
        // another row may take it over.
        item->Dispose();
        ObjectPool::Destroy(item->gameObject());
    }
    items.clear();
    // One is the top, so the next list opens at its first row.
    if (scrollRect)
        scrollRect->set_verticalNormalizedPosition(1);
}

const std::shared_ptr<engine::Prefab>& ChallengeHistoryCustomScrollAdapter::TemplateFor(
    const BaseChallengeHistoryData& row) const {
    if (dynamic_cast<const ChallengeHistoryQuestionData*>(&row))
        return questionTemplate;
    if (auto* answer = dynamic_cast<const ChallengeHistoryAnswerData*>(&row))
        return answer->IsPlayer ? playerTemplate : opponentTemplate;
    if (dynamic_cast<const ChallengeHistoryCorrectAnswerData*>(&row))
        return correctAnswerTemplate;
    // Report rows end up here, as does a row of a type not tested above.
    return reportTemplate;
}
