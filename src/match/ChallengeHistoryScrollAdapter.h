#pragma once

#include <memory>
#include <vector>

#include "data/BaseChallengeHistoryData.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class ChallengeHistoryBaseUiItem;

// The classic replay's rows in a recycling scroll list: one holder kind per
// row kind, each made from its own template and reused only for rows of that
// kind. No screen shows it; the replay screen uses its custom list.
class ChallengeHistoryScrollAdapter
    : public toolkit::ScrollAdapter<toolkit::ViewsHolder> {
public:
    using RowPtr = std::shared_ptr<BaseChallengeHistoryData>;

    // A row holder: the row view found at the row's root.
    class BaseViewHolder : public toolkit::ViewsHolder {
    public:
        void CollectViews() override;
        void OnBeforeDestroy() override;
        virtual bool Accepts(const BaseChallengeHistoryData& row) const = 0;

        ChallengeHistoryBaseUiItem* view = nullptr;
    };
    class QuestionViewHolder : public BaseViewHolder {
    public:
        bool Accepts(const BaseChallengeHistoryData& row) const override;
    };
    class PlayerAnswerViewHolder : public BaseViewHolder {
    public:
        bool Accepts(const BaseChallengeHistoryData& row) const override;
    };
    class OpponentAnswerViewHolder : public BaseViewHolder {
    public:
        bool Accepts(const BaseChallengeHistoryData& row) const override;
    };
    class CorrectAnswerViewHolder : public BaseViewHolder {
    public:
        bool Accepts(const BaseChallengeHistoryData& row) const override;
    };
    class ReportViewHolder : public BaseViewHolder {
    public:
        bool Accepts(const BaseChallengeHistoryData& row) const override;
    };

    // Scene values: one row template per row kind.
    toolkit::RowTemplate questionTemplate;
    toolkit::RowTemplate playerTemplate;
    toolkit::RowTemplate opponentTemplate;
    toolkit::RowTemplate correctAnswerTemplate;
    toolkit::RowTemplate reportTemplate;

    void SetData(std::vector<RowPtr> rows);
    // Clears the rows and resets the list.
    void Dispose();
    // Turns touch on the viewport's image on or off.
    void SetInteraction(bool interactable);

    const std::vector<RowPtr>& Rows() const { return Data.List(); }

protected:
    std::unique_ptr<toolkit::ViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(toolkit::ViewsHolder& holder) override;
    bool IsRecyclable(toolkit::ViewsHolder& holder, int itemIndex) override;
    void OnBeforeRecycleOrDisableViewsHolder(toolkit::ViewsHolder& holder,
                                             int newItemIndex) override;

    // The row's full size along the list; the plain list uses the row kind's.
    virtual float FullItemSize(int itemIndex) const;
    // After a row was bound to its holder.
    virtual void AfterBind(BaseViewHolder& holder);
    void ApplyFullSizes();

    // The template of the row's kind.
    virtual const toolkit::RowTemplate& TemplateFor(const BaseChallengeHistoryData& row) const;
    enum class RowKind { Question, PlayerAnswer, OpponentAnswer, CorrectAnswer, Report };
    static RowKind KindOf(const BaseChallengeHistoryData& row);

    toolkit::SimpleDataHolder<RowPtr> Data{this};
};
