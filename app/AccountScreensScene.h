#pragma once

#include <string>

namespace engine {
class GameObject;
}
class CountriesManager;

// The account screens under the screen manager's "Screens" object: the
// preloader (visible from the first frame), the tutorial with its slides, the
// country screen (texts in assets/data/account_screens.json), and the sign-in
// choice that the preloader routes to; the home screen comes with the UI root.
// Call before "Screens" wakes.
void BuildAccountScreens(engine::GameObject* screens, const std::string& assetsFolder);

// The country list (assets/data/countries.json) and its generated flags.
void SetUpCountries(CountriesManager* manager, const std::string& assetsFolder);
