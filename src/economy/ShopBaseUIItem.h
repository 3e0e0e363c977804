#pragma once

#include <memory>

#include "economy/VirtualGoodsManager.h"
#include "engine/Component.h"
#include "engine/Event.h"

// Base of the shop's item views: the record an item shows (a pack, an
// exchange offer, or nothing but a category for action items) and the
// category of the page or request that holds it. The item redraws itself from
// the record and reports a tap through its selection event; what a selection
// leads to is the holder's business.
template <typename T>
class ShopBaseUIItem : public engine::Component {
public:
    using IAPType = VirtualGoodsManager::IAPType;
    using SelectionDelegate = engine::Event<ShopBaseUIItem<T>*>;

    // The category of the page or request that holds the item.
    IAPType type = IAPType::combos;
    // The record shown; null when none.
    std::shared_ptr<T> data;
    // Set or combined by the page or screen that holds the item.
    SelectionDelegate ItemSelectedDelegate;

    virtual void SetData(std::shared_ptr<T> record, IAPType category) {
        type = category;
        data = std::move(record);
        UpdateView();
    }
    virtual void SetType(IAPType category) { type = category; }
    virtual void Dispose() { data.reset(); }

    const std::shared_ptr<T>& Data() const { return data; }
    IAPType Type() const { return type; }

    // Bound to the item's button.
    void Select() {
        if (ItemSelectedDelegate.HasSubscribers())
            ItemSelectedDelegate.Invoke(this);
    }

protected:
    virtual void UpdateView() {}
};
