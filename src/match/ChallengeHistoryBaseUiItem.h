#pragma once

#include <memory>
#include <vector>

#include "data/BaseChallengeHistoryData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The view of one classic-replay row. Until its row is animated the row's
// views stay hidden; they appear when the row announces its animation.
class ChallengeHistoryBaseUiItem : public engine::Component {
public:
    // Scene values.
    engine::Ref<toolkit::Text> mainLabel;
    // The views that make up the row's appearance.
    std::vector<engine::Ref<toolkit::UIView>> uiViews;

    std::shared_ptr<BaseChallengeHistoryData> Data;

    virtual void SetData(std::shared_ptr<BaseChallengeHistoryData> row);
    virtual void UpdateView();
    virtual void Dispose();

protected:
    void OnDestroy() override;

private:
    void OnRowAnimationStart(BaseChallengeHistoryData* row, bool instantAction);
    void Unsubscribe();
    void ShowViews(bool instantAction);
    void HideViews();
};
