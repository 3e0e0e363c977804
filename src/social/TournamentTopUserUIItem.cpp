/*
 * Dresses a card by the rank in its data, not by its row index. The place containers are switched
 * off first, so a card that changes rank keeps no old one. Without data, or with a rank outside 1
 * to 3, the border and icon stay as they were.
 */
#include "social/TournamentTopUserUIItem.h"

#include "data/TournamentUserData.h"
#include "toolkit/Image.h"

void TournamentTopUserUIItem::UpdateView() {
    UpdateLabels();
    UpdateColors();
    for (const engine::Ref<engine::GameObject>& container :
         {_firstContainer, _secondContainer, _thirdContainer})
        if (container)
            container->SetActive(false);
    if (!_data)
        return;
    struct Place {
        engine::Color border;
        engine::GameObject* container;
        toolkit::SpritePtr icon;
    };
    const Place places[] = {{_firstBorderColor, _firstContainer.get(), _firstPlaceSprite},
                            {_secondBorderColor, _secondContainer.get(), _secondPlaceSprite},
                            {_thirdBorderColor, _thirdContainer.get(), _thirdPlaceSprite}};
    if (_data->rank < 1 || _data->rank > 3)
        return;
    // Ranks count from 1: rank 2 takes places[1].
    const Place& place = places[_data->rank - 1];
    if (_borderImage)
        _borderImage->set_color(place.border);
    if (place.container != nullptr)
        place.container->SetActive(true);
    if (_placeIconImage)
        _placeIconImage->set_sprite(place.icon);
}
