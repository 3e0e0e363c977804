#pragma once

#include "toolkit/LayoutGroup.h"

namespace toolkit {

// Children in a row or a column, with spacing between them. A group that
// controls a child's size on an axis sets it from the child's layout sizes;
// otherwise the child keeps its own size there.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void set_spacing(float spacing) {
        spacing_ = spacing;
        MarkLayoutChanged();
    }
    bool childControlWidth() const { return childControlWidth_; }
    void set_childControlWidth(bool value) {
        childControlWidth_ = value;
        MarkLayoutChanged();
    }
    bool childControlHeight() const { return childControlHeight_; }
    void set_childControlHeight(bool value) {
        childControlHeight_ = value;
        MarkLayoutChanged();
    }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void set_childForceExpandWidth(bool value) {
        childForceExpandWidth_ = value;
        MarkLayoutChanged();
    }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void set_childForceExpandHeight(bool value) {
        childForceExpandHeight_ = value;
        MarkLayoutChanged();
    }
    bool reverseArrangement() const { return reverseArrangement_; }
    void set_reverseArrangement(bool value) {
        reverseArrangement_ = value;
        MarkLayoutChanged();
    }

    float LayoutMinSize(Axis axis) override { return Total(axis, Size::Min); }
    float LayoutPreferredSize(Axis axis) override { return Total(axis, Size::Preferred); }
    float LayoutFlexibleSize(Axis axis) override { return Total(axis, Size::Flexible); }
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(Axis mainAxis) : mainAxis_(mainAxis) {}

private:
    enum class Size { Min, Preferred, Flexible };
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(RectTransform* child, Axis axis) const;
    float Total(Axis axis, Size size) const;
    bool Controls(Axis axis) const;
    bool ForcesExpand(Axis axis) const;
    float PaddingOf(Axis axis) const;
    // Sizes and offsets (from the start edge) of the children along one axis.
    std::vector<std::pair<float, float>> Arrange(const std::vector<RectTransform*>& children,
                                                 Axis axis) const;

    Axis mainAxis_;
    float spacing_ = 0;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool reverseArrangement_ = false;
};

}  // namespace toolkit
