#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "toolkit/LayoutGroup.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/VerticalLayoutGroup.h"

// Stacks a screen's blocks top down in their scroll content: the layout
// group (disabled, it only holds the design) gives the padding and the
// spacing before each block, a block of height 0 takes no room, and the
// content becomes as high as the stack. Screens place their blocks
// themselves because the blocks' heights change as their rows are filled.
template <typename Block>
void StackBlocks(const std::vector<engine::Ref<Block>>& blocks,
                 const toolkit::VerticalLayoutGroup* layout, toolkit::ScrollRect* scrollRect) {
    toolkit::RectOffset padding;
    float spacing = 0;
    if (layout != nullptr) {
        padding = layout->padding();
        spacing = layout->spacing();
    }
    float y = padding.top;
    for (const engine::Ref<Block>& block : blocks) {
        if (!block || block->Height() <= 0)
            continue;
        block->transform().set_localPosition({0, -y - spacing, 0});
        y += spacing + block->Height();
    }
    if (scrollRect != nullptr && scrollRect->content() != nullptr) {
        toolkit::RectTransform* content = scrollRect->content();
        content->set_sizeDelta({content->sizeDelta().x, y + padding.bottom});
    }
}
