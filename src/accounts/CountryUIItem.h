#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace toolkit {
class Image;
class Text;
}  // namespace toolkit
class CountryData;

// One country: its flag and name on a background that shows whether it is
// marked. A row of the country list, and alone on the profile screen.
class CountryUIItem : public engine::Component {
public:
    using CountrySelectedDelegate = std::function<void(std::shared_ptr<CountryData>)>;

    static constexpr const char* UNKNOWN_COUNTRY = "Unknown";

    void SetData(std::shared_ptr<CountryData> data);
    void UpdateView();
    // Bound to the item's button.
    void Select();
    void Dispose();

    const std::shared_ptr<CountryData>& Data() const { return data_; }
    CountrySelectedDelegate CountrySelected;

    // Scene values.
    engine::Ref<toolkit::Text> _countryLabel;
    engine::Ref<toolkit::Image> _iconImage;
    engine::Ref<toolkit::Image> _selectedBg;
    engine::Color _normalColor{1, 1, 1, 0.1f};
    engine::Color _selectedColor{1, 0.84f, 0.25f, 0.6f};

private:
    std::shared_ptr<CountryData> data_;
};
