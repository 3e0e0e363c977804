#pragma once

#include <map>
#include <optional>

#include "match/ChallengeHistoryScrollAdapter.h"

// The classic replay's recycling list with animated inserts and removals: a
// row grows in from a sliver or shrinks away over half a second. Rows keep
// the height of their view, measured once per row kind.
class ChallengeHistoryScrollAdapterAnimated : public ChallengeHistoryScrollAdapter {
public:
    struct MyParams {
        toolkit::RowTemplate questionTemplate;
        toolkit::RowTemplate playerTemplate;
        toolkit::RowTemplate opponentTemplate;
        toolkit::RowTemplate correctAnswerTemplate;
        toolkit::RowTemplate reportTemplate;
        // The edge that stays still alternates, so a row grows from its middle.
        bool itemAnimationPivotMiddle = false;
        bool freezeAtEndEdge = false;
    };

    struct InsertDeleteAnimationState {
        int index = 0;
        float startAmount = 0;
        float targetAmount = 1;  // 1 grows a row in, 0 takes it away
        double duration = 0.5;
        double elapsed = 0;

        bool IsDone() const { return elapsed >= duration; }
        float CurrentAmount() const;
    };

    MyParams myParams;

    // Both give up when the index no longer fits the list, after finishing
    // the running animation at once.
    void InsertRow(int index, RowPtr row);
    void RemoveRow(int index);
    bool IsAnimating() const { return animation_.has_value(); }

protected:
    void Update() override;
    const toolkit::RowTemplate& TemplateFor(const BaseChallengeHistoryData& row) const override;
    float FullItemSize(int itemIndex) const override;
    std::unique_ptr<toolkit::ViewsHolder> CreateViewsHolder(int itemIndex) override;
    // No second measuring pass after a bind.
    void AfterBind(BaseViewHolder& holder) override;

private:
    void FinishAnimationAtOnce();
    void ApplyAmount(float amount);
    void EndAnimation();
    float MinimumSize() const { return 0.1f; }

    std::optional<InsertDeleteAnimationState> animation_;
    // The measured height of each row kind's view.
    std::map<RowKind, float> measuredSizes_;
    bool keepEndEdgeThisFrame_ = false;
};
