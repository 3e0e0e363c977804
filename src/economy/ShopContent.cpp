/*
 * Gathers the shop items among a page's children in Start, then fills them from a catalogue group
 * and shows, hides or measures the page. SetData pairs items with records by position, so the
 * order of the children decides which record each one gets, and it fills nothing until Start has
 * run. Selections of exchange and action items leave through the page's own two events.
 */
#include "economy/ShopContent.h"

#include <cmath>

#include "data/ShopGroupData.h"
#include "economy/ShopExchangeUIItem.h"
#include "economy/ShopPurchasableUIItem.h"
#include "economy/ShopSimpleUIItem.h"
#include "engine/GameObject.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"

void ShopContent::Start() {
    ToggleContentFitter(false);
    for (auto* item : GetComponentsInChildren<ShopPurchasableUIItem>(true))
        purchasableUiItems_.emplace_back(item);
    // The handlers keep this reference and test it, so a selection that arrives after the page is
    // gone is dropped.
    const engine::Ref<ShopContent> self(this);
    for (auto* item : GetComponentsInChildren<ShopExchangeUIItem>(true)) {
        exchangeUiItems_.emplace_back(item);
        // The event passes the base type; the downcast holds because this handler is attached to
        // exchange items only.
        item->ItemSelectedDelegate += [self](ShopBaseUIItem<CoinsData>* selected) {
            if (self)
                self->ExchangeItemSelectedDelegate.Invoke(
                    static_cast<ShopExchangeUIItem*>(selected));
        };
    }
    for (auto* item : GetComponentsInChildren<ShopSimpleUIItem>(true)) {
        simpleUiItems_.emplace_back(item);
        item->ItemSelectedDelegate += [self](ShopBaseUIItem<BaseData>* selected) {
            if (self)
                self->SimpleItemSelectedDelegate.Invoke(static_cast<ShopSimpleUIItem*>(selected));
        };
    }
}

bool ShopContent::IsVisible() const {
    // A page with a view asks the view; one without is judged by its object's own active flag,
    // which is also what Show and Hide switch.
    return uiView ? uiView->IsVisible() : gameObject()->activeSelf();
}

void ShopContent::SetData(const ShopGroupData& group) {
    // A filled item is shown; those beyond the group's entries are left as
    // they are (the scene keeps them hidden).
    for (std::size_t i = 0; i < purchasableUiItems_.size() && i < group.iaps.size(); ++i)
        if (purchasableUiItems_[i]) {
            purchasableUiItems_[i]->SetData(group.iaps[i], iapType);
            purchasableUiItems_[i]->gameObject()->SetActive(true);
        }
    for (std::size_t i = 0; i < exchangeUiItems_.size() && i < group.coins.size(); ++i)
        if (exchangeUiItems_[i]) {
            exchangeUiItems_[i]->SetData(group.coins[i], iapType);
            exchangeUiItems_[i]->gameObject()->SetActive(true);
        }
    for (const auto& item : simpleUiItems_)
        if (item)
            item->SetType(iapType);
}

void ShopContent::Show(bool instant) {
    // Only the horizontal offsets go to zero; the vertical ones are written back unchanged, so the
    // page keeps its height and place.
    if (toolkit::RectTransform* rect = rectTransform()) {
        rect->set_offsetMin({0, rect->offsetMin().y});
        rect->set_offsetMax({0, rect->offsetMax().y});
    }
    if (uiView)
        uiView->Show(instant);
    else
        gameObject()->SetActive(true);
}

void ShopContent::Hide(bool instant) {
    if (uiView)
        uiView->Hide(instant);
    else
        gameObject()->SetActive(false);
}

void ShopContent::ToggleContentFitter(bool enable) {
    if (verticalLayoutGroup)
        verticalLayoutGroup->set_enabled(enable);
    if (contentSizeFitter)
        contentSizeFitter->set_enabled(enable);
}

void ShopContent::Dispose() {
    for (const auto& item : purchasableUiItems_)
        if (item)
            item->Dispose();
    for (const auto& item : exchangeUiItems_)
        if (item)
            item->Dispose();
    for (const auto& item : simpleUiItems_)
        if (item)
            item->Dispose();
}

toolkit::RectTransform* ShopContent::rectTransform() const {
    return toolkit::RectTransform::Of(gameObject());
}

float ShopContent::GetHeight() const {
    toolkit::RectTransform* rect = rectTransform();
    return rect ? rect->rect().height : 0;
}

float ShopContent::GetBottomPoint() const {
    // A page at local y -120 with a height of 900 gives 1020; the sign of y is dropped because
    // pages hang downwards.
    return std::abs(gameObject()->transform().localPosition().y) + GetHeight();
}
