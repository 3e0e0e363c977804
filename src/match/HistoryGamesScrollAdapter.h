#pragma once

#include <vector>

#include "data/GameStruct.h"
#include "match/GameHistoryUIItem.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

// One row holder of the history popup's list: its game row.
class HistoryGameViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    GameHistoryUIItem* item = nullptr;
};

// Every game of one category in a recycling list of game rows; a row's
// replay goes to ReplaySelectDelegate.
class HistoryGamesScrollAdapter : public toolkit::ScrollAdapter<HistoryGameViewHolder> {
public:
    using ItemViewHolder = HistoryGameViewHolder;

    toolkit::SimpleDataHolder<GameStruct> Data{this};
    GameHistoryUIItem::ReplayClickDelegate ReplaySelectDelegate;

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

    void SetItems(std::vector<GameStruct> games);
    void Dispose();

protected:
    std::unique_ptr<HistoryGameViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(HistoryGameViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(HistoryGameViewHolder& holder,
                                             int newItemIndex) override;
};
