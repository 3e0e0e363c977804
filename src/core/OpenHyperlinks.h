#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/EventHandlers.h"

namespace toolkit {
class Text;
}

// Makes the links of a rich-text label act: a click on the n-th link of the
// text runs the n-th action. The toolkit's link hit test maps the screen
// point through the label's own canvas, whatever camera draws it.
class OpenHyperlinks : public engine::Component, public toolkit::IPointerClickHandler {
public:
    void OnPointerClick(toolkit::PointerEventData& data) override;

    // Scene values.
    engine::Ref<toolkit::Text> _tmp;
    // One action per link, in the order of the links in the text.
    std::vector<std::function<void()>> _events;

private:
    int LinkIndexAt(engine::Vector2 screenPoint) const;
};
