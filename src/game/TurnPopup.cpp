/*
 * Lists all games of one overview group, loaded page by page. SetData fills in the header and
 * requests page 1; the view opens only when that page has arrived. When the scroll adapter starts
 * fetching, the next page is requested, merged into the kept page and appended to the list. The
 * progress state lets one answer through per request, and the requested page number decides
 * whether a failure is shown or just logged. When the view has finished hiding, the pages are
 * dropped so the next opening starts afresh.
 */
#include "game/TurnPopup.h"

#include <algorithm>
#include <exception>
#include <string>

#include "accounts/BusyOverlay.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "game/GamesScrollAdapter.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"
#include "ui/Badge.h"
#include "ui/GlobalUIManager.h"

namespace {

void DebugLog(const std::string& text) {
    engine::Debug::Log("TurnPopup :: " + text);
}

}  // namespace

void TurnPopup::Start() {
    _badge = gameObject()->GetComponentInChildren<Badge>(true);
    if (_uiView)
        _uiView->OnHideFinished += engine::Delegate<>::Bind(this, &TurnPopup::Dispose);
    if (_scrollAdapter) {
        _scrollAdapter->StartedFetching +=
            engine::Delegate<>::Bind(this, &TurnPopup::TryLoadNextStatsDataPageForUI);
    }
    // Tells OnDestroy that the handlers were added; a popup destroyed before Start has none to
    // remove.
    _wired = true;
}

void TurnPopup::OnDestroy() {
    if (!_wired)
        return;
    if (_uiView)
        _uiView->OnHideFinished -= engine::Delegate<>::Bind(this, &TurnPopup::Dispose);
    if (_scrollAdapter) {
        _scrollAdapter->StartedFetching -=
            engine::Delegate<>::Bind(this, &TurnPopup::TryLoadNextStatsDataPageForUI);
    }
}

// A view still on its way in already counts as visible.
bool TurnPopup::IsVisible() const {
    return _uiView && (_uiView->IsVisible() || _uiView->IsShowing());
}

GamesScrollAdapter* TurnPopup::ScrollAdapter() const {
    return _scrollAdapter.get();
}

void TurnPopup::SetData(std::shared_ptr<OverviewData::OverviewGroup> group) {
    _overviewGroup = std::move(group);
    UpdateView();
    LoadPageData(1);
}

void TurnPopup::Show() {
    if (_uiView)
        _uiView->Show();
}

void TurnPopup::Hide() {
    if (_uiView)
        _uiView->Hide();
}

void TurnPopup::UpdateView() {
    if (!_overviewGroup)
        return;
    const int total = _overviewGroup->total_items;
    if (_badge)
        _badge->SetValue(total);
    if (_counterLabel)
        _counterLabel->set_text(std::to_string(total));
    if (!_titleLabel)
        return;
    switch (_overviewGroup->Status) {
        case GameStatus::UserTurn:
            _titleLabel->set_text("My turn");
            break;
        case GameStatus::OpponentTurn:
            _titleLabel->set_text("Opponent's turn");
            break;
        case GameStatus::History:
            _titleLabel->set_text("Recent Fights");
            break;
        default:
            // The title the view was designed with.
            break;
    }
}

void TurnPopup::TryLoadNextStatsDataPageForUI() {
    // At page 2 of 3 this requests page 3; at page 3 of 3, or before the first page has arrived,
    // it does nothing.
    if (_page && _page->page < _page->pages)
        LoadPageData(_page->page + 1);
}

void TurnPopup::LoadPageData(int page) {
    if (!_overviewGroup)
        return;
    // Set before the request, because PageDataLoaded drops an answer that finds any other state.
    _progressState = ProgressStatus::Processing;
    _requestedPage = page;
    // Only the first page blocks the screen with the overlay; later pages load while the player
    // scrolls.
    if (page <= 1)
        BusyOverlay::Show("Loading data...");
    // The answer may come after the popup is gone, so the callback checks a Ref first.
    const engine::Ref<TurnPopup> self(this);
    GameManager::GetGamesByQuery(_overviewGroup->query, page, [self](InternalResponse response) {
        if (self)
            self->PageDataLoaded(response);
    });
}

void TurnPopup::PageDataLoaded(const InternalResponse& response) {
    if (_progressState != ProgressStatus::Processing)
        return;
    BusyOverlay::Hide();
    const auto* answer = std::any_cast<std::shared_ptr<GamePage>>(&response.Data);
    // A completed answer still counts as failed when its data has another type or holds a null
    // page.
    if (response.Result != InternalResponse::InternalResult::Completed || answer == nullptr ||
        !*answer) {
        PageFailed(response);
        return;
    }
    // An exception while the page is being shown becomes an error state here instead of reaching
    // the code that delivered the answer.
    try {
        ShowPage(*answer);
        _progressState = ProgressStatus::Completed;
    } catch (const std::exception& failure) {
        _progressState = ProgressStatus::Error;
        engine::Debug::LogError(
            "Couldn't parse stats page data from: " + response.ServerResponse.Data.value_or("") +
            ". Target: PageDataLoaded, Msg: " + failure.what());
        // A later page that fails leaves the games already listed in place, so it is logged
        // without disturbing the player. Only a failed first page, which leaves nothing to show,
        // brings up the notification that leads back to the previous screen.
        if (_requestedPage > 1) {
            DebugLog(
                "Couldn't parse and set the next games page: " + std::to_string(_requestedPage) +
                ", Exception msg: " + failure.what() + " target: PageDataLoaded");
            return;
        }
        if (GlobalUIManager* screens = GlobalUIManager::Instance())
            screens->ShowInternalErrorNotification([] {
                if (GlobalUIManager* manager = GlobalUIManager::Instance())
                    manager->ShowPreviousScreen();
            });
    }
}

void TurnPopup::ShowPage(const std::shared_ptr<GamePage>& answer) {
    // No kept page means this is the first answer since opening: it becomes the kept page and the
    // view is shown. Later answers are merged into it.
    if (!_page) {
        _page = answer;
        Show();
    } else {
        _page->Merge(*answer);
    }
    if (_page->items.empty() || !_scrollAdapter)
        return;
    if (answer->page > 1) {
        _scrollAdapter->AddFetchedItems(answer->items, answer->page == answer->pages);
        // Its items are merged and handed to the list by now. The first page must not be disposed
        // like this, since it is the same object as _page.
        answer->Dispose();
        return;
    }
    _scrollAdapter->SetItems(_page->items);
    // When page 1 of 1 is loaded, the list is told at once that nothing more will come.
    if (_page->pages == _page->page)
        _scrollAdapter->SetAllLoaded(true);
}

void TurnPopup::PageFailed(const InternalResponse& response) {
    _progressState = ProgressStatus::Error;
    if (_requestedPage > 1) {
        // The list keeps its request mark: no further page while this opening lasts.
        DebugLog("Couldn't load the next games page: " + std::to_string(_requestedPage) +
                 ", internal response result: " + ToString(response.Result));
        return;
    }
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    if (response.HasConnectionError()) {
        const engine::Ref<TurnPopup> self(this);
        auto retry = [self] {
            // Asks again for the page already held, or for page 1 when none has arrived yet.
            if (self)
                self->LoadPageData(self->_page ? self->_page->page : 1);
        };
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, retry);
        return;
    }
    screens->ShowInternalErrorNotification(nullptr);
}

void TurnPopup::RemoveGameFromList(const std::shared_ptr<GameData>& game) {
    if (!_scrollAdapter || !_overviewGroup)
        return;
    const std::vector<std::shared_ptr<GameData>>& games = _scrollAdapter->Data.List();
    // Compares pointers, not ids: the caller must pass the very record the list holds, and any
    // other one changes nothing.
    const auto found = std::find(games.begin(), games.end(), game);
    if (found == games.end())
        return;
    const int index = static_cast<int>(found - games.begin());
    // The group is shared, so its other holders see the lower total as well.
    --_overviewGroup->total_items;
    if (_badge)
        _badge->SetValue(_overviewGroup->total_items);
    _scrollAdapter->Data.RemoveOne(index);
}

void TurnPopup::Dispose() {
    if (_scrollAdapter)
        _scrollAdapter->Dispose();
    if (_page)
        _page->Dispose();
    // The null page is what makes ShowPage treat the next answer as a first page and open the view
    // again.
    _page.reset();
}
