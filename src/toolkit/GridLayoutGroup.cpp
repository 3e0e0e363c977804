/*
 * Computes the grid's sizes and places its children in equal cells. The column count comes first,
 * from the constraint or the width, and the rows follow from it by rounding up. The preferred
 * height reads the current width, so the width must be set before the height is asked for.
 */
#include "toolkit/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

float GridLayoutGroup::Span(int cells, Axis axis) const {
    if (cells <= 0)
        return 0;
    // Gaps lie only between cells: 3 cells of 100 with spacing 10 span 320.
    return cells * Get(cellSize_, axis) + (cells - 1) * Get(spacing_, axis);
}

int GridLayoutGroup::ColumnsFor(std::size_t count, float width) const {
    const int n = static_cast<int>(count);
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraintCount_;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns.
            return std::max(1, (n + constraintCount_ - 1) / constraintCount_);
        case Constraint::Flexible:
            break;
    }
    // One spacing is added because the last cell has none after it: 320 wide with cells of 100 and
    // spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps rounding error from losing a column
    // that just fits.
    const float inner = width - padding_.horizontal() + spacing_.x;
    const float step = cellSize_.x + spacing_.x;
    return std::max(1, step > 0 ? static_cast<int>(std::floor(inner / step + 0.001f)) : 1);
}

int GridLayoutGroup::PreferredColumns(std::size_t count) const {
    if (constraint_ != Constraint::Flexible)
        return ColumnsFor(count, 0);
    // Aims at a square: 5 children prefer 3 columns.
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
}

float GridLayoutGroup::LayoutMinSize(Axis axis) {
    if (axis == Axis::Vertical)
        return LayoutPreferredSize(axis);
    const int columns =
        constraint_ == Constraint::Flexible ? 1 : PreferredColumns(LayoutChildren().size());
    return padding_.horizontal() + Span(columns, Axis::Horizontal);
}

float GridLayoutGroup::LayoutPreferredSize(Axis axis) {
    const std::size_t count = LayoutChildren().size();
    if (axis == Axis::Horizontal)
        return padding_.horizontal() + Span(PreferredColumns(count), Axis::Horizontal);
    const int columns = ColumnsFor(count, rect()->rect().width);
    const int rows = static_cast<int>((count + columns - 1) / columns);
    return padding_.vertical() + Span(rows, Axis::Vertical);
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty())
        return;
    const engine::Rect own = rect()->rect();
    // Columns beyond the number of children are not counted, so a short single row is aligned by
    // its real width.
    const int columns =
        std::min<int>(ColumnsFor(children.size(), own.width), static_cast<int>(children.size()));
    const int rows = static_cast<int>((children.size() + columns - 1) / columns);
    const float spareX = own.width - padding_.horizontal() - Span(columns, Axis::Horizontal);
    const float spareY = own.height - padding_.vertical() - Span(rows, Axis::Vertical);
    // When the cells need more than the rectangle has, they start at the padding and run over the
    // far edge.
    const float startX =
        padding_.left + std::max(0.0f, spareX) * HorizontalFraction(childAlignment_);
    const float startY =
        padding_.top + std::max(0.0f, spareY) * VerticalFractionFromTop(childAlignment_);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        PlaceChild(children[i], startX + column * (cellSize_.x + spacing_.x),
                   startY + row * (cellSize_.y + spacing_.y), cellSize_.x, cellSize_.y);
    }
}

}  // namespace toolkit
