#pragma once

#include <memory>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/LayoutGroup.h"
#include "toolkit/RectTransform.h"

// A fixed-height stack of rows taken from the object pool: TData is what one
// fill shows, TItem the row component on the row template. A subclass stores
// the data and builds its rows after the base SetData has returned the old
// ones to the pool, then raises OnContentUpdate so that its screen can lay
// its blocks out again.
template <typename TData, typename TItem>
class BaseBlock : public engine::Component {
public:
    // Scene values.
    std::shared_ptr<engine::Prefab> _rowTemplate;
    // Inner margins; top and bottom count into the height.
    toolkit::RectOffset _padding;
    float _spacing = 0;
    float _itemDefaultHeight = 100;
    engine::Ref<toolkit::LayoutElement> _layoutElement;

    engine::Event<BaseBlock*> OnContentUpdate;

    toolkit::RectTransform* rectTransform() const { return _rectTransform; }
    float Height() const { return _layoutElement ? _layoutElement->preferredHeight() : 0.0f; }
    const std::vector<engine::Ref<TItem>>& items() const { return _items; }

    virtual void SetData(TData /*data*/) { Dispose(); }
    virtual void SetData(const std::vector<TData>& /*datas*/) { Dispose(); }
    // Returns every row to the pool, in order.
    virtual void Dispose() {
        for (const engine::Ref<TItem>& item : _items) {
            if (item)
                ObjectPool::Destroy(item->gameObject());
        }
        _items.clear();
    }

protected:
    void Awake() override { _rectTransform = GetComponent<toolkit::RectTransform>(); }

    toolkit::RectTransform* _rectTransform = nullptr;
    std::vector<engine::Ref<TItem>> _items;
};
