#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Text.h"

// A text label that screens fill from code.
class SimpleLabel : public engine::Component {
public:
    toolkit::Text* Label() const { return label.get(); }
    virtual void SetText(const std::string& str1);

    // Scene values.
    engine::Ref<toolkit::Text> label;
};
