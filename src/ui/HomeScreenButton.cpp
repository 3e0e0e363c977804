/*
 * Ties a tile's loop animation to its view: Awake binds the view's hide-finished event to a
 * handler that calls Dispose, and OnDestroy unbinds it.
 */
#include "ui/HomeScreenButton.h"

#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"

void HomeScreenButton::Awake() {
    if (!view)
        return;
    view->OnHideFinished += engine::Delegate<>::Bind(this, &HomeScreenButton::ViewHidden);
    listening_ = true;
}

void HomeScreenButton::OnDestroy() {
    if (listening_ && view)
        view->OnHideFinished -= engine::Delegate<>::Bind(this, &HomeScreenButton::ViewHidden);
    listening_ = false;
}

void HomeScreenButton::SetText(const std::string& text) {
    if (valueLabel) {
        // With the template "{0} win", "1" becomes "1 win"; other texts go to the label's own
        // template.
        if (text == "1" && !singularTemplate.empty())
            valueLabel->SetText(engine::CompositeFormat(singularTemplate, {text}), false);
        else
            valueLabel->SetText(text);
    }
    if (infoLabelObject)
        infoLabelObject->SetActive(!text.empty());
}

void HomeScreenButton::StartLoopAnimation() {
    if (loopAnimation)
        loopAnimation->Play();
}

void HomeScreenButton::Dispose() {
    if (!loopAnimation)
        return;
    // Pause has to come second, so that the rewound animation is held at its start.
    loopAnimation->Restart();
    loopAnimation->Pause();
}
