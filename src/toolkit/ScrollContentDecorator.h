#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {

class RectTransform;
class ScrollAdapterBase;

// A header that scrolls with a recyclable list: the decoration is moved to
// the top of the list's content, its active children are stacked top down,
// and the list leaves room for it before its first row. Its owner asks for
// UpdateSize after changing what the header shows.
class ScrollContentDecorator : public engine::Component {
public:
    // Restacks the decoration's active children and gives the list the room.
    void UpdateSize();
    float height() const { return height_; }

    // Scene values.
    engine::Ref<ScrollAdapterBase> adapter;
    engine::Ref<RectTransform> decoration;
    float spacing = 20;
    // Between the decoration and the first row.
    float gap = 20;

protected:
    void Start() override;

private:
    void Attach();

    bool attached_ = false;
    float height_ = 0;
};

}  // namespace toolkit
