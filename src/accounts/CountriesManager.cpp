/*
 * Holds the country list and the active country in shared static state, and follows the player's
 * login. The first login loads the list from the JSON asset; each login with a user record then
 * matches the user's country code against it and passes the result to SetCountry(). That method
 * moves the selection mark and raises OnCountryChange. A logout changes nothing here.
 */
#include "accounts/CountriesManager.h"

#include <algorithm>
#include <exception>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/StringExtension.h"
#include "data/CountryData.h"
#include "data/JsonRecord.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

engine::Event<CountriesManager::CountryPtr> CountriesManager::OnCountryChange;

namespace {

struct CountryState {
    std::vector<CountriesManager::CountryPtr> countries;
    bool loaded = false;
    CountriesManager::CountryPtr active;
};

CountryState& Store() {
    static CountryState state;
    static engine::StaticReset reset{[] {
        state = CountryState();
        CountriesManager::OnCountryChange.Clear();
    }};
    return state;
}

using AuthDelegate = engine::Delegate<std::shared_ptr<UserFullData>, bool>;

}  // namespace

const std::vector<CountriesManager::CountryPtr>& CountriesManager::Countries() {
    return Store().countries;
}

bool CountriesManager::CountriesLoaded() {
    return Store().loaded;
}

const CountriesManager::CountryPtr& CountriesManager::ActiveCountryData() {
    return Store().active;
}

void CountriesManager::Awake() {
    UserManager::OnUserAuthChange += AuthDelegate::Bind(this, &CountriesManager::UserAuthChanged);
}

void CountriesManager::OnDestroy() {
    // Has to bind the same object and method as Awake(), so that the delegate matches the one
    // added there.
    UserManager::OnUserAuthChange -= AuthDelegate::Bind(this, &CountriesManager::UserAuthChanged);
    Singleton::OnDestroy();
}

void CountriesManager::LoadCountries() const {
    CountryState& state = Store();
    try {
        state.countries = JsonRecord::ParseArray<CountryData>(_countriesJsonAsset);
    } catch (const std::exception& error) {
        // A broken resource leaves the list empty; the player keeps no country.
        engine::Debug::LogError(std::string("Country list could not be read: ") + error.what());
        state.countries.clear();
    }
    // Null entries go before numbering, so Index equals the position in the final list: [A, null,
    // B] gives A 0 and B 1.
    std::erase(state.countries, nullptr);
    for (std::size_t i = 0; i < state.countries.size(); ++i) {
        state.countries[i]->Index = static_cast<std::int32_t>(i);
        state.countries[i]->Code = StringExtension::ToUpperAscii(state.countries[i]->Code);
    }
    // Set after a failed read too, so a broken asset is not parsed again at each login.
    state.loaded = true;
}

void CountriesManager::UserAuthChanged(std::shared_ptr<UserFullData> player, bool logged) {
    if (!logged)
        return;
    if (!Store().loaded)
        LoadCountries();
    if (!player || !player->user)
        return;
    UserData& user = *player->user;
    if (user.country.empty()) {
        user.country = DEFAULT_COUNTRY;
        // The answer is not needed: the record already holds the default.
        ApiManager::RequestAccountModification({{"country", DEFAULT_COUNTRY}},
                                               [](ServerResponse) {});
    }
    const auto& countries = Store().countries;
    // The comparison is case-sensitive and the list's codes were upper-cased on loading, so a user
    // code of "de" would not match "DE" and would leave no active country.
    auto found = std::find_if(countries.begin(), countries.end(),
                              [&](const CountryPtr& c) { return c->Code == user.country; });
    if (found == countries.end()) {
        engine::Debug::LogWarning("Couldn't find country by user country code: <" + user.country +
                                  ">");
        SetCountry(nullptr);
        return;
    }
    SetCountry(*found);
}

void CountriesManager::SetCountry(CountryPtr data) {
    CountryState& state = Store();
    // Compares pointers, so choosing the active country again, or null when none is active, raises
    // no event.
    if (data == state.active)
        return;
    if (state.active)
        state.active->IsSelected = false;
    state.active = std::move(data);
    if (state.active)
        state.active->IsSelected = true;
    // Raised last, when both selection marks and the active country already agree; subscribers
    // receive null when no country is active.
    OnCountryChange(state.active);
}

// Atlas sprites are looked up here by the lower-case code, so "DE" asks for "de". Without an atlas
// the result is null.
toolkit::SpritePtr CountriesManager::GetSprite(const CountryData& data) const {
    if (!_spriteAtlas)
        return nullptr;
    return _spriteAtlas->GetSprite(StringExtension::ToLowerAscii(data.Code));
}

toolkit::SpritePtr CountriesManager::GetSelectedCountrySprite() const {
    const CountryPtr& active = Store().active;
    if (!_spriteAtlas || !active)
        return nullptr;
    return _spriteAtlas->GetSprite(active->Code);
}
