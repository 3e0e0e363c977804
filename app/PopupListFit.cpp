/*
 * Each late update derives the list's height from its row count and takes the unused rest off the
 * card; PinToTop is the preparation, tying parts to the edge they must follow.
 */
#include "PopupListFit.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollAdapterBase.h"

void PopupListFit::LateUpdate() {
    if (!list)
        return;
    // An empty list keeps the height of one row.
    const int rows = std::max(1, list->itemsCount());
    const float used = rows * rowHeight + (rows - 1) * spacing;
    // Even heights keep the centred card's edges on whole pixels.
    const float height = 2 * std::round(std::min(designedListHeight, used) / 2);
    const bool trailerShown = trailer && trailer->gameObject()->activeSelf();
    // The stored height starts at -1, so the first pass always gets through.
    if (height == shownListHeight_ && trailerShown == trailerShown_)
        return;
    shownListHeight_ = height;
    trailerShown_ = trailerShown;
    toolkit::RectTransform* viewport = toolkit::RectTransform::Of(list->gameObject());
    viewport->set_sizeDelta({viewport->sizeDelta().x, height});
    float unused = designedListHeight - height;
    if (trailerShown) {
        // Top-pinned as the list is: it starts where the rows end.
        const engine::Vector2 listTop = viewport->anchoredPosition();
        trailer->set_anchoredPosition(
            {trailer->anchoredPosition().x, listTop.y - height - trailerGap});
        unused -= trailerGap + trailer->sizeDelta().y;
    }
    toolkit::RectTransform* box = toolkit::RectTransform::Of(gameObject());
    box->set_sizeDelta({box->sizeDelta().x, designedBoxHeight - std::max(0.0f, unused)});
}

void PinToTop(toolkit::RectTransform* child, float parentHeight) {
    const engine::Vector2 at = child->anchoredPosition();
    const float height = child->sizeDelta().y;
    child->set_anchors({0.5f, 1}, {0.5f, 1});
    child->set_pivot({0.5f, 1});
    // The pivot moves up half the child's height and the origin up half the parent's: a child 440
    // high at -120 in a parent of 1200 lands at -120 + 220 - 600 = -500.
    child->set_anchoredPosition({at.x, at.y + height / 2 - parentHeight / 2});
}
