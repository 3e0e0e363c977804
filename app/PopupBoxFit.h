#pragma once

#include "engine/Component.h"
#include "toolkit/LayoutSource.h"

namespace engine {
class GameObject;
}

// On a popup's container: its height follows the labels it holds, within a
// least and a greatest height. A popup whose message comes from its caller
// then neither leaves a bare card under a short message nor cuts a long one.
// The container keeps its width and everything around the labels (margins,
// the buttons' band) keeps its height.
class PopupBoxFit : public engine::Component, public toolkit::LayoutSource {
public:
    float LayoutPreferredSize(toolkit::Axis axis) override;

    float minHeight = 0;
    float maxHeight = 0;
    float designedHeight = 0;
};

// Makes the container of the built popup under root follow its labels.
void FitPopupBoxToLabels(engine::GameObject* root, float minHeight, float maxHeight);
// For a caller that lays out parts of its own on the card: the card keeps
// the template's height, whatever its labels hold.
void KeepPopupBoxAsDesigned(engine::GameObject* root);
