/*
 * Shows one category's games in a list that may not be ready when the data comes. SetData stores
 * the category and either fills the views at once or waits for the list's Initialized event, after
 * which ListInitialized fills them. Row clicks go out through OnReplayClick with the stored
 * category, and the view's OnHideFinished empties the list.
 */
#include "match/HistoryPopup.h"

#include <string>

#include "core/WeakCallback.h"
#include "match/HistoryGamesScrollAdapter.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"

void HistoryPopup::Start() {
    if (_uiView)
        _uiView->OnHideFinished += engine::Delegate<>::Bind(this, &HistoryPopup::Dispose);
    if (_scrollAdapter)
        _scrollAdapter->ReplaySelectDelegate = WeakCallback(this, &HistoryPopup::ReplayClicked);
    _wired = true;
}

void HistoryPopup::OnDestroy() {
    if (!_wired)
        return;
    if (_uiView)
        _uiView->OnHideFinished -= engine::Delegate<>::Bind(this, &HistoryPopup::Dispose);
    if (_scrollAdapter && _waitingForList)
        _scrollAdapter->Initialized -= engine::Delegate<>::Bind(this, &HistoryPopup::ListInitialized);
}

void HistoryPopup::SetData(CategoryPtr category) {
    _historyData = std::move(category);
    if (!_scrollAdapter || _scrollAdapter->IsInitialized()) {
        UpdateView();
        return;
    }
    // A second SetData while waiting only replaces the stored category: the handler is already
    // bound, and the last category set is the one drawn.
    if (_waitingForList)
        return;
    _waitingForList = true;
    _scrollAdapter->Initialized += engine::Delegate<>::Bind(this, &HistoryPopup::ListInitialized);
}

void HistoryPopup::ListInitialized() {
    // The flag and the handler are dropped together, so OnDestroy has no list handler left to
    // unbind.
    _waitingForList = false;
    if (_scrollAdapter)
        _scrollAdapter->Initialized -= engine::Delegate<>::Bind(this, &HistoryPopup::ListInitialized);
    UpdateView();
}

void HistoryPopup::UpdateView() {
    if (!_historyData)
        return;
    if (_scrollAdapter)
        _scrollAdapter->SetItems(_historyData->Games);
    if (_counterLabel)
        _counterLabel->set_text(std::to_string(_historyData->Games.size()));
    if (_titleLabel)
        _titleLabel->set_text(_historyData->Category ? _historyData->Category->title
                                                     : std::string());
}

void HistoryPopup::Show() {
    if (_uiView)
        _uiView->Show();
}

void HistoryPopup::Hide() {
    if (_uiView)
        _uiView->Hide();
}

bool HistoryPopup::IsVisible() const {
    // A panel still opening counts as visible.
    return _uiView && (_uiView->IsVisible() || _uiView->IsShowing());
}

void HistoryPopup::ReplayClicked(GamePtr game) {
    OnReplayClick.Invoke(_historyData, std::move(game));
}

void HistoryPopup::Dispose() {
    if (_scrollAdapter)
        _scrollAdapter->Dispose();
}
