/*
 * Runs the country choice from showing the list to storing the answer. Showing the screen starts
 * the selection at the active country and fills the list; a row click moves the selection and its
 * highlight. Confirm sends the selected code to the server, and the active country changes only
 * after a completed answer. The highlight lives in the shared CountryData records, so Close has to
 * put it back by hand.
 */
#include "accounts/CountryScreen.h"

#include "accounts/BusyOverlay.h"
#include "accounts/CountriesManager.h"
#include "accounts/CountriesScrollAdapter.h"
#include "accounts/CountryUIItem.h"
#include "api/ApiManager.h"
#include "core/StringExtension.h"
#include "data/CountryData.h"
#include "engine/Application.h"
#include "ui/GlobalUIManager.h"

namespace {

using CountryDelegate = engine::Delegate<std::shared_ptr<CountryData>>;

}  // namespace

void CountryScreen::Start() {
    UIScreen::Start();
    if (_countriesScrollAdapter)
        _countriesScrollAdapter->ItemSelectDelegate +=
            CountryDelegate::Bind(this, &CountryScreen::ItemSelected);
}

void CountryScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _lastSelectedData = CountriesManager::ActiveCountryData();
    _selectedData = _lastSelectedData;
    if (!_countriesScrollAdapter)
        return;
    CountriesScrollAdapter& list = *_countriesScrollAdapter;
    // The list is set up at the first showing only; later showings refill it after HideCompleted
    // has emptied it.
    if (!list.IsInitialized())
        list.Init();
    list.SetItems(CountriesManager::Countries());
    // The active country's row ends at the bottom edge of the visible area.
    if (_selectedData && _selectedData->Index < list.itemsCount())
        list.ScrollTo(_selectedData->Index, 1, 1);
}

void CountryScreen::Mark(const std::shared_ptr<CountryData>& data, bool selected) {
    if (!data)
        return;
    // The flag is stored on the record first, so a row that is scrolled out of view picks it up
    // when it is next bound; only a visible row needs redrawing now.
    data->IsSelected = selected;
    if (!_countriesScrollAdapter)
        return;
    if (ItemViewHolder* row = _countriesScrollAdapter->GetItemViewsHolderIfVisible(data->Index))
        if (row->item != nullptr)
            row->item->UpdateView();
}

void CountryScreen::ItemSelected(std::shared_ptr<CountryData> data) {
    if (data == CountriesManager::ActiveCountryData())
        return;
    Mark(_selectedData, false);
    _selectedData = std::move(data);
    Mark(_selectedData, true);
}

void CountryScreen::Close() {
    // The order matters: when the selection is still the active country, both calls hit the same
    // record and the second must win, leaving it marked.
    Mark(_selectedData, false);
    Mark(CountriesManager::ActiveCountryData(), true);
    HideSelf(false);
}

void CountryScreen::Confirm() {
    // Without a country there is nothing to store.
    if (!_selectedData)
        return;
    BusyOverlay::Show(UPDATING_MESSAGE);
    // The answer arrives later, so the screen is reached through a Ref; the overlay is hidden even
    // if the screen is gone.
    const engine::Ref<CountryScreen> self(this);
    ApiManager::RequestAccountModification(
        {{"country", StringExtension::ToUpperAscii(_selectedData->Code)}},
        [self](ServerResponse response) {
            BusyOverlay::Hide();
            if (self)
                self->ConfirmAnswered(response);
        });
}

void CountryScreen::ConfirmAnswered(const ServerResponse& response) {
    using Result = ServerResponse::ServerResult;
    if (response.Result == Result::Completed) {
        CountriesManager::SetCountry(_selectedData);
        HideSelf(false);
        return;
    }
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    // A timeout offers the same request again through Confirm, which rereads the current
    // selection. Other failures show the server's own error data, and the screen stays open.
    if (response.Result == Result::TimedOut) {
        const engine::Ref<CountryScreen> self(this);
        auto retry = [self] {
            if (self)
                self->Confirm();
        };
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, retry);
        return;
    }
    screens->ShowApiErrorNotification(response.ResponseApiData, [] {});
}

void CountryScreen::HideCompleted() {
    UIScreen::HideCompleted();
    if (_countriesScrollAdapter)
        _countriesScrollAdapter->Dispose();
}
