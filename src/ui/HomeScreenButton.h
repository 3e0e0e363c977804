#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/IDisposable.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace toolkit {
class TweenAnimation;
class UIView;
}  // namespace toolkit

class FormatLabel;

// A home tile: a value filled into its label's template, a frame around the
// value shown only while there is one, and a loop animation that is reset
// whenever the tile's view has finished hiding.
class HomeScreenButton : public engine::Component, public IDisposable {
public:
    // An empty text shows the template without value and hides the frame.
    void SetText(const std::string& text);
    void StartLoopAnimation();
    // Leaves the loop animation at its start, paused.
    void Dispose() override;

    // Scene values.
    engine::Ref<toolkit::TweenAnimation> loopAnimation;
    engine::Ref<FormatLabel> valueLabel;
    engine::Ref<toolkit::UIView> view;
    engine::Ref<engine::GameObject> infoLabelObject;
    // The text for a value of 1 ("{0} win"), where the label's template reads
    // as a plural; empty when the template suits every value.
    std::string singularTemplate;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ViewHidden() { Dispose(); }

    bool listening_ = false;
};
