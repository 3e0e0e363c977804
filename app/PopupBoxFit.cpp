#include "PopupBoxFit.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/LayoutUtility.h"
#include "toolkit/RectTransform.h"

float PopupBoxFit::LayoutPreferredSize(toolkit::Axis axis) {
    toolkit::RectTransform* box = toolkit::RectTransform::Of(gameObject());
    if (axis == toolkit::Axis::Horizontal)
        return box->rect().width;
    engine::GameObject* labels = gameObject()->Find("Labels");
    if (labels == nullptr)
        return box->rect().height;
    // What is not the labels' area stays as the template made it.
    const float around = box->rect().height - toolkit::RectTransform::Of(labels)->rect().height;
    const float wanted =
        toolkit::LayoutUtility::GetPreferredSize(labels, toolkit::Axis::Vertical) + around;
    // An even height keeps the centred card's edges on whole pixels: its
    // rounded edges are drawn in slices, and a slice ending between pixels
    // shows as a seam across the card.
    const float height = std::clamp(wanted, minHeight, std::max(minHeight, maxHeight));
    return 2 * std::round(height / 2);
}

void FitPopupBoxToLabels(engine::GameObject* root, float minHeight, float maxHeight) {
    engine::GameObject* container = root != nullptr ? root->Find("Container") : nullptr;
    if (container == nullptr || container->Find("Labels") == nullptr)
        return;
    auto* fit = container->AddComponent<PopupBoxFit>();
    fit->minHeight = minHeight;
    fit->maxHeight = maxHeight;
    fit->designedHeight = toolkit::RectTransform::Of(container)->sizeDelta().y;
    container->AddComponent<toolkit::ContentSizeFitter>()->set_verticalFit(
        toolkit::ContentSizeFitter::FitMode::PreferredSize);
}

void KeepPopupBoxAsDesigned(engine::GameObject* root) {
    engine::GameObject* container = root != nullptr ? root->Find("Container") : nullptr;
    auto* fit = container != nullptr ? container->GetComponent<PopupBoxFit>() : nullptr;
    if (fit == nullptr)
        return;
    if (auto* fitter = container->GetComponent<toolkit::ContentSizeFitter>())
        fitter->set_enabled(false);
    fit->set_enabled(false);
    toolkit::RectTransform* box = toolkit::RectTransform::Of(container);
    box->set_sizeDelta({box->sizeDelta().x, fit->designedHeight});
}
