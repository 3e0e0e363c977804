#pragma once

#include <memory>

#include "api/ServerResponse.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class CountriesScrollAdapter;
class CountryData;

// Where the player picks a country: the list marks the active country and
// follows the player's choice; Confirm stores the choice on the server and
// makes it active, Close leaves the active country as it was.
class CountryScreen : public UIScreen {
public:
    static constexpr const char* UPDATING_MESSAGE = "Updating data...";

    void ItemSelected(std::shared_ptr<CountryData> data);
    // Bound to buttons.
    void Close();
    void Confirm();

    const std::shared_ptr<CountryData>& selectedData() const { return _selectedData; }

    // Scene value.
    engine::Ref<CountriesScrollAdapter> _countriesScrollAdapter;

protected:
    void Start() override;
    void ShowStarted() override;
    void HideCompleted() override;

private:
    void ConfirmAnswered(const ServerResponse& response);
    void Mark(const std::shared_ptr<CountryData>& data, bool selected);

    std::shared_ptr<CountryData> _lastSelectedData;
    std::shared_ptr<CountryData> _selectedData;
};
