#include "toolkit/LayoutRebuilder.h"

#include "engine/GameObject.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/LayoutGroup.h"

namespace toolkit {

void LayoutRebuilder::Rebuild(engine::GameObject* root) {
    if (root == nullptr || !root->activeInHierarchy())
        return;
    for (ContentSizeFitter* fitter : root->GetComponents<ContentSizeFitter>())
        if (fitter->enabled())
            fitter->SetLayout();
    for (LayoutGroup* group : root->GetComponents<LayoutGroup>())
        if (group->enabled())
            group->SetLayout();
    for (std::size_t i = 0; i < root->childCount(); ++i)
        Rebuild(root->GetChild(i));
}

}  // namespace toolkit
