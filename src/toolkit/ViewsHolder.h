#pragma once

#include <functional>

#include "engine/GameObject.h"

namespace toolkit {

class RectTransform;

// Builds one row of a list under `parent` and gives its root (scene data: the
// row's layout and widgets come from app/, not from the list's code).
using RowTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

// One recyclable row of a scroll list: the row's scene object and the views
// that a derived holder finds on it. The adapter binds it to an item index,
// moves it, and re-binds it to other items as the list scrolls.
class ViewsHolder {
public:
    ViewsHolder() = default;
    ViewsHolder(const ViewsHolder&) = delete;
    ViewsHolder& operator=(const ViewsHolder&) = delete;
    virtual ~ViewsHolder() = default;

    // Makes the row from the template under `parent` for item `itemIndex`,
    // activates it and collects its views.
    void Init(const RowTemplate& rowTemplate, engine::GameObject* parent, int itemIndex);

    // Finds the row's own views on `root` (a derived holder's components).
    virtual void CollectViews() {}
    // The row is about to be destroyed with its holder.
    virtual void OnBeforeDestroy() {}

    engine::GameObject* root = nullptr;
    RectTransform* rect = nullptr;
    int itemIndex = -1;
};

}  // namespace toolkit
