/*
 * Lays children out along a main axis and aligns them across it, with the same code for rows and
 * columns. SizesOf gives each child's minimum, preferred and flexible size; Total combines these
 * into the group's own sizes, and Arrange turns them into lengths and offsets. SetLayout runs
 * Arrange for the widths, applies them, then runs it for the heights.
 */
#include "toolkit/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "toolkit/LayoutUtility.h"

namespace toolkit {

bool HorizontalOrVerticalLayoutGroup::Controls(Axis axis) const {
    return axis == Axis::Horizontal ? childControlWidth_ : childControlHeight_;
}

bool HorizontalOrVerticalLayoutGroup::ForcesExpand(Axis axis) const {
    return axis == Axis::Horizontal ? childForceExpandWidth_ : childForceExpandHeight_;
}

float HorizontalOrVerticalLayoutGroup::PaddingOf(Axis axis) const {
    return axis == Axis::Horizontal ? padding_.horizontal() : padding_.vertical();
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    RectTransform* child, Axis axis) const {
    ChildSizes sizes{};
    if (Controls(axis)) {
        sizes.min = LayoutUtility::GetMinSize(child->gameObject(), axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child->gameObject(), axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child->gameObject(), axis);
    } else {
        const engine::Rect r = child->rect();
        sizes.min = sizes.preferred = axis == Axis::Horizontal ? r.width : r.height;
        sizes.flexible = 0;
    }
    // Forced expansion raises a weight below 1 to 1, so such a child takes a share of spare room;
    // a larger weight is kept.
    if (ForcesExpand(axis))
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

float HorizontalOrVerticalLayoutGroup::Total(Axis axis, Size size) const {
    const auto children = LayoutChildren();
    float total = 0;
    for (RectTransform* child : children) {
        const ChildSizes s = SizesOf(child, axis);
        const float v = size == Size::Min         ? s.min
                        : size == Size::Preferred ? s.preferred
                                                  : s.flexible;
        // Lengths add up along the main axis, while across it the largest child decides. Flexible
        // weights are summed on both, since across the axis only whether the sum is above 0
        // matters.
        total = axis == mainAxis_ || size == Size::Flexible ? total + v : std::max(total, v);
    }
    if (size == Size::Flexible)
        return axis == mainAxis_ ? total : (total > 0 ? 1.0f : 0.0f);
    // Three children of 50 with spacing 10 make 170 before padding. The count is unsigned, so the
    // check also keeps an empty group from wrapping below zero.
    if (axis == mainAxis_ && children.size() > 1)
        total += spacing_ * (children.size() - 1);
    return total + PaddingOf(axis);
}

std::vector<std::pair<float, float>> HorizontalOrVerticalLayoutGroup::Arrange(
    const std::vector<RectTransform*>& children, Axis axis) const {
    const engine::Rect own = rect()->rect();
    const float available = (axis == Axis::Horizontal ? own.width : own.height) - PaddingOf(axis);
    const float startPadding = axis == Axis::Horizontal ? padding_.left : padding_.top;
    const float alignment = axis == Axis::Horizontal ? HorizontalFraction(childAlignment_)
                                                     : VerticalFractionFromTop(childAlignment_);
    std::vector<ChildSizes> sizes;
    for (RectTransform* child : children)
        sizes.push_back(SizesOf(child, axis));
    std::vector<std::pair<float, float>> placed;

    if (axis != mainAxis_) {
        for (const ChildSizes& s : sizes) {
            float size = s.preferred;
            // With 200 available, a minimum of 50 and a preferred size of 80, a flexible child
            // gets 200 and an inflexible one 80. Both upper bounds are at least the minimum, as
            // std::clamp requires.
            if (Controls(axis))
                size = std::clamp(
                    available, s.min,
                    s.flexible > 0 ? std::max(available, s.min) : std::max(s.preferred, s.min));
            // The difference may be negative here: a child of 140 in 100 at a fraction of 0.5
            // starts 20 before the padding edge and hangs over both sides.
            placed.emplace_back(size, startPadding + (available - size) * alignment);
        }
        return placed;
    }

    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (const ChildSizes& s : sizes) {
        totalMin += s.min;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    }
    const float gaps = children.size() > 1 ? spacing_ * (children.size() - 1) : 0;
    const float room = available - gaps;
    // Short of room: between min and preferred. Room to spare: shared by flexible weight.
    const float towardsPreferred =
        totalPreferred > totalMin
            ? std::clamp((room - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
            : 1.0f;
    const float spare = std::max(0.0f, room - totalPreferred);
    float used = gaps;
    std::vector<float> lengths;
    for (const ChildSizes& s : sizes) {
        // Minimums of 40 and 60 and preferred sizes of 80 and 120 in a room of 150 give a factor
        // of 0.5, so lengths of 60 and 90. With less room than the minimums, children keep their
        // minimums and overflow.
        float length = s.min + (s.preferred - s.min) * towardsPreferred;
        // A spare 60 shared by weights 1 and 2 adds 20 and 40. The check avoids dividing by zero
        // when no child is flexible.
        if (totalFlexible > 0)
            length += spare * s.flexible / totalFlexible;
        lengths.push_back(length);
        used += length;
    }
    // Flexible children use up the spare room, so alignment shifts the row or column only when
    // none is flexible.
    float position = startPadding + std::max(0.0f, available - used) * alignment;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        placed.emplace_back(lengths[i], position);
        position += lengths[i] + spacing_;
    }
    return placed;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    // Reverses this local list only; the children's order in the hierarchy is untouched.
    if (reverseArrangement_)
        std::reverse(children.begin(), children.end());
    // Widths first: a wrapping text's height depends on the width it is
    // given, so heights are measured once each child has its width.
    const auto across = Arrange(children, Axis::Horizontal);
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetInsetAndSizeFromParentEdge(Edge::Left, across[i].second,
                                                   across[i].first);
    const auto down = Arrange(children, Axis::Vertical);
    for (std::size_t i = 0; i < children.size(); ++i)
        PlaceChild(children[i], across[i].second, down[i].second, across[i].first, down[i].first);
}

}  // namespace toolkit
