/*
 * Hands the ranks to the rank view and then shows the block; Dispose releases the rank view but
 * doesn't hide the block.
 */
#include "social/LeagueRankingController.h"

#include "social/RankingViewItem.h"
#include "toolkit/UIView.h"

void LeagueRankingController::SetData(const std::shared_ptr<RankData>& data) {
    if (_rankingViewItem)
        _rankingViewItem->SetData(data);
    Show();
}

void LeagueRankingController::Show() {
    if (_uiView)
        _uiView->Show();
}

void LeagueRankingController::Hide() {
    if (_uiView)
        _uiView->Hide();
}

void LeagueRankingController::Dispose() {
    if (_rankingViewItem)
        _rankingViewItem->Dispose();
}
