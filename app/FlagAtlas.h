#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/SpriteAtlas.h"

// The flag atlas of the country list: one generated tile per code (three
// stripes whose colours follow from the code's letters), packed in one
// texture. Each tile is named by the lower-case code and also by the code as
// stored, so both the list rows and the active-country lookup find it. The
// texture is painted when a flag is first shown.
std::shared_ptr<toolkit::SpriteAtlas> BuildFlagAtlas(const std::vector<std::string>& codes);

// The "alpha2" codes of a country data file's text; none when it does not read.
std::vector<std::string> CountryCodesOf(const std::string& countriesJson);
