/*
 * Holds one object's own layout sizes for the code that measures it. Each setter stores its value
 * and then calls MarkLayoutChanged without testing for an equal value, so setting the same number
 * again still marks the layout. The getters that take an Axis pick the width or the height field,
 * which lets a reader run the same code for both directions.
 */
#pragma once

#include "engine/Component.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

// Overrides the sizes a layout group reads for this object; a negative value
// leaves that size to the object's content. ignoreLayout takes the object out
// of its parent's layout group altogether.
class LayoutElement : public engine::Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void set_ignoreLayout(bool value) {
        ignoreLayout_ = value;
        MarkLayoutChanged();
    }
    float minWidth() const { return minWidth_; }
    void set_minWidth(float value) {
        minWidth_ = value;
        MarkLayoutChanged();
    }
    float minHeight() const { return minHeight_; }
    void set_minHeight(float value) {
        minHeight_ = value;
        MarkLayoutChanged();
    }
    float preferredWidth() const { return preferredWidth_; }
    void set_preferredWidth(float value) {
        preferredWidth_ = value;
        MarkLayoutChanged();
    }
    float preferredHeight() const { return preferredHeight_; }
    void set_preferredHeight(float value) {
        preferredHeight_ = value;
        MarkLayoutChanged();
    }
    float flexibleWidth() const { return flexibleWidth_; }
    void set_flexibleWidth(float value) {
        flexibleWidth_ = value;
        MarkLayoutChanged();
    }
    float flexibleHeight() const { return flexibleHeight_; }
    void set_flexibleHeight(float value) {
        flexibleHeight_ = value;
        MarkLayoutChanged();
    }

    // Anything but Horizontal reads the height, here and in the two getters below. The stored
    // value comes back raw, so a caller must test for a negative one before using it as a size.
    float min(Axis axis) const { return axis == Axis::Horizontal ? minWidth_ : minHeight_; }
    float preferred(Axis axis) const {
        return axis == Axis::Horizontal ? preferredWidth_ : preferredHeight_;
    }
    float flexible(Axis axis) const {
        return axis == Axis::Horizontal ? flexibleWidth_ : flexibleHeight_;
    }

private:
    bool ignoreLayout_ = false;
    // Zero is a size that counts as set, so the fields start at -1: a new element overrides
    // nothing.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace toolkit
