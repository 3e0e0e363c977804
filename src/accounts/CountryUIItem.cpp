/*
 * Draws one country record and reports clicks on it. SetData stores the record and redraws;
 * UpdateView can also be called alone after the record's IsSelected flag changes. Without a record
 * the row shows the fallback name in the normal color.
 */
#include "accounts/CountryUIItem.h"

#include "accounts/CountriesManager.h"
#include "data/CountryData.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"

void CountryUIItem::SetData(std::shared_ptr<CountryData> data) {
    data_ = std::move(data);
    UpdateView();
}

void CountryUIItem::UpdateView() {
    toolkit::SpritePtr flag;
    if (data_) {
        if (CountriesManager* countries = CountriesManager::Instance())
            flag = countries->GetSprite(*data_);
    }
    if (_selectedBg)
        _selectedBg->set_color(data_ && data_->IsSelected ? _selectedColor : _normalColor);
    if (_countryLabel)
        _countryLabel->set_text(data_ ? data_->Name : UNKNOWN_COUNTRY);
    if (_iconImage) {
        _iconImage->set_sprite(flag);
        // An image without a flag is switched off rather than left showing with no sprite.
        _iconImage->set_enabled(flag != nullptr);
    }
}

void CountryUIItem::Select() {
    if (CountrySelected)
        CountrySelected(data_);
}

void CountryUIItem::Dispose() {
    data_.reset();
    if (_iconImage) {
        _iconImage->set_sprite(nullptr);
        _iconImage->set_enabled(false);
    }
}
