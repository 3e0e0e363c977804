/*
 * Makes a list row for an item, falling back to an empty object named Row when the template is
 * unset or gives null.
 */
#include "toolkit/ViewsHolder.h"

#include "toolkit/RectTransform.h"

namespace toolkit {

void ViewsHolder::Init(const RowTemplate& rowTemplate, engine::GameObject* parent, int index) {
    root = rowTemplate ? rowTemplate(parent) : nullptr;
    if (root == nullptr)
        root = engine::GameObject::Create("Row", parent);
    if (root->parent() != parent)
        root->SetParent(parent, false);
    rect = RectTransform::Of(root);
    itemIndex = index;
    root->SetActive(true);
    CollectViews();
}

}  // namespace toolkit
