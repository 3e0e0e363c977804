#include "toolkit/LayoutRebuilder.h"

#include "engine/GameObject.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/LayoutGroup.h"

namespace toolkit {

namespace {

void RunControllers(engine::GameObject* object) {
    for (ContentSizeFitter* fitter : object->GetComponents<ContentSizeFitter>())
        if (fitter->enabled())
            fitter->SetLayout();
    for (LayoutGroup* group : object->GetComponents<LayoutGroup>())
        if (group->enabled())
            group->SetLayout();
}

// Clears the object's marks before its controllers run, so that whatever
// they move marks the path again for the next pass. An inactive subtree is
// left as it is: showing it again marks it whole.
void LayOutChanged(engine::GameObject* object, bool whole) {
    whole = whole || object->subtreeLayoutPending();
    object->ClearLayoutPending();
    if (!object->activeSelf() || object->IsDestroyed())
        return;
    RunControllers(object);
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        engine::GameObject* child = object->GetChild(i);
        if (whole || child->layoutPending())
            LayOutChanged(child, whole);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(engine::GameObject* root) {
    if (root == nullptr || !root->activeInHierarchy())
        return;
    RunControllers(root);
    for (std::size_t i = 0; i < root->childCount(); ++i)
        Rebuild(root->GetChild(i));
}

void LayoutRebuilder::RebuildChanged(engine::GameObject* root) {
    if (root == nullptr || !root->layoutPending() || !root->activeInHierarchy())
        return;
    LayOutChanged(root, false);
}

}  // namespace toolkit
