#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class RectTransform;
class ScrollAdapterBase;
}  // namespace toolkit

// On a popup's container whose list grows with what the player has (the
// friends to pick from): the list is as tall as its rows, up to its designed
// height, and the card shrinks by what the list does not use, so that a
// short list leaves no bare band. What stands above the list is pinned to
// the card's top and the buttons' band to its bottom.
class PopupListFit : public engine::Component {
public:
    void LateUpdate() override;

    engine::Ref<toolkit::ScrollAdapterBase> list;
    float rowHeight = 0;
    float spacing = 0;
    float designedListHeight = 0;
    float designedBoxHeight = 0;
    // Shown under the rows while active (a hint for an empty list), with
    // room of its own on the card.
    engine::Ref<toolkit::RectTransform> trailer;
    float trailerGap = 0;

private:
    float shownListHeight_ = -1;
    bool trailerShown_ = false;
};

// Keeps a middle-anchored child where it is while tying it to its parent's
// top edge; a list is tied by its own top, so that it grows downwards.
void PinToTop(toolkit::RectTransform* child, float parentHeight);
