#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Event.h"
#include "toolkit/Sprite.h"
#include "toolkit/SpriteAtlas.h"

class CountryData;
class UserFullData;

// The country list and the player's active country. The list is read from
// the app's country data file at the first sign-in of the run and kept; the
// active country follows the signed-in player's record and survives a
// sign-out until the next sign-in replaces it.
class CountriesManager : public Singleton<CountriesManager> {
public:
    using CountryPtr = std::shared_ptr<CountryData>;

    static constexpr const char* DEFAULT_COUNTRY = "US";

    // The loaded list in display order; empty until the first sign-in.
    static const std::vector<CountryPtr>& Countries();
    static bool CountriesLoaded();
    static const CountryPtr& ActiveCountryData();
    static engine::Event<CountryPtr> OnCountryChange;

    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool logged);
    static void SetCountry(CountryPtr data);
    // The flag named by the lower-case code; null without one.
    toolkit::SpritePtr GetSprite(const CountryData& data) const;
    // The flag named by the active country's code as stored (upper case).
    toolkit::SpritePtr GetSelectedCountrySprite() const;

    // Scene values: the country data file's text and the flag atlas.
    std::string _countriesJsonAsset;
    std::shared_ptr<toolkit::SpriteAtlas> _spriteAtlas;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadCountries() const;
};
