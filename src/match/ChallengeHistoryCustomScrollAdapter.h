#pragma once

#include <memory>
#include <vector>

#include "data/BaseChallengeHistoryData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "match/ChallengeHistoryReportUiItem.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace toolkit {
class ScrollRect;
}  // namespace toolkit

// The classic replay's list: a header, one pooled row view per row in order,
// and a footer, all in the scroll view's content.
class ChallengeHistoryCustomScrollAdapter : public engine::Component {
public:
    // Scene values: the row templates and the list's header and footer.
    std::shared_ptr<engine::Prefab> opponentTemplate;
    std::shared_ptr<engine::Prefab> playerTemplate;
    std::shared_ptr<engine::Prefab> questionTemplate;
    std::shared_ptr<engine::Prefab> reportTemplate;
    std::shared_ptr<engine::Prefab> correctAnswerTemplate;
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::GameObject> bottomPanel;

    std::vector<engine::Ref<ChallengeHistoryBaseUiItem>> items;
    engine::Ref<toolkit::ScrollRect> scrollRect;
    // Handed to every report row.
    ChallengeHistoryReportUiItem::ReportQuestionDelegate ReportQuestionClick;

    void SetData(const std::vector<std::shared_ptr<BaseChallengeHistoryData>>& rows);
    void Dispose();

protected:
    void Start() override;

private:
    const std::shared_ptr<engine::Prefab>& TemplateFor(const BaseChallengeHistoryData& row) const;
    void FindScrollRect();
};
