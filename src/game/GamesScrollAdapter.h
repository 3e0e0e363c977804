#pragma once

#include <memory>
#include <vector>

#include "data/GameData.h"
#include "engine/Event.h"
#include "game/TurnUIItem.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

// A row of the games list: the TurnUIItem on the row's root. Each kind
// presents the games of one status only.
class BaseViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;
    virtual bool CanPresentModelType(GameStatus status) const = 0;

    TurnUIItem* item = nullptr;
};

class YourTurnViewHolder : public BaseViewHolder {
public:
    bool CanPresentModelType(GameStatus status) const override {
        return status == GameStatus::UserTurn;
    }
};

class MatchingViewHolder : public BaseViewHolder {
public:
    bool CanPresentModelType(GameStatus status) const override {
        return status == GameStatus::PendingMatch;
    }
};

class OpponentTurnViewHolder : public BaseViewHolder {
public:
    bool CanPresentModelType(GameStatus status) const override {
        return status == GameStatus::OpponentTurn;
    }
};

class HistoryViewHolder : public BaseViewHolder {
public:
    bool CanPresentModelType(GameStatus status) const override {
        return status == GameStatus::History;
    }
};

// The paged list of one status group's games (the turn popup's list). Its
// rows are made per status from the templates; when the player nears the end
// of what is loaded it raises StartedFetching once, and the owner answers with
// AddFetchedItems.
class GamesScrollAdapter : public toolkit::ScrollAdapter<BaseViewHolder> {
public:
    using GamePtr = std::shared_ptr<GameData>;

    // Scene values besides the base list's.
    struct MyParams {
        toolkit::RowTemplate _yourTurnTemplate;
        toolkit::RowTemplate _matchingTemplate;
        toolkit::RowTemplate _opponentTurnTemplate;
        toolkit::RowTemplate _historyTemplate;
        // Games that should wait loaded below the last visible one.
        int preFetchedItemsCount = 1;
        // The most games the list loads; -1: no limit.
        int totalCapacity = -1;
    };
    MyParams _params;

    toolkit::SimpleDataHolder<GamePtr> Data{this};

    TurnUIItem::ItemSelected PlaySelectDelegate;
    TurnUIItem::ItemSelected ReplaySelectDelegate;
    TurnUIItem::ItemSelected NudgeSelectDelegate;
    TurnUIItem::ItemSelected DeclineSelectDelegate;
    TurnUIItem::ItemSelected AcceptAndPlaySelectDelegate;

    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;

    void SetItems(std::vector<GamePtr> games);
    void AddFetchedItems(std::vector<GamePtr> games, bool allLoaded);
    void SetAllLoaded(bool allLoaded) { _loadedAll = allLoaded; }
    void UpdatePrefetchCount(int count) { _params.preFetchedItemsCount = count; }
    void UpdateCapacity(int newCapacity);
    void Dispose();

    bool fetching() const { return _fetching; }
    bool loadedAll() const { return _loadedAll; }

protected:
    void Update() override;
    std::unique_ptr<BaseViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(BaseViewHolder& holder) override;
    bool IsRecyclable(BaseViewHolder& holder, int itemIndex) override;
    void OnBeforeRecycleOrDisableViewsHolder(BaseViewHolder& holder, int newItemIndex) override;

private:
    void TryPrefetch();

    bool _fetching = false;
    bool _loadedAll = false;
};
