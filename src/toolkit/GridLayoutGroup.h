/*
 * Declares a layout group whose cell size, spacing and constraint decide the grid; the setters
 * mark the layout changed even when the value is the same.
 */
#pragma once

#include "toolkit/LayoutGroup.h"

namespace toolkit {

// Children in cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    // FixedRowCount only derives a column count, and filling still goes row by row, so fewer rows
    // may result: 5 children with a count of 4 make 2 columns and 3 rows.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    engine::Vector2 cellSize() const { return cellSize_; }
    void set_cellSize(engine::Vector2 size) {
        cellSize_ = size;
        MarkLayoutChanged();
    }
    engine::Vector2 spacing() const { return spacing_; }
    void set_spacing(engine::Vector2 spacing) {
        spacing_ = spacing;
        MarkLayoutChanged();
    }
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint constraint) {
        constraint_ = constraint;
        MarkLayoutChanged();
    }
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int count) {
        // Kept at 1 or more because ColumnsFor divides by it.
        constraintCount_ = count > 0 ? count : 1;
        MarkLayoutChanged();
    }

    float LayoutMinSize(Axis axis) override;
    float LayoutPreferredSize(Axis axis) override;
    void SetLayout() override;

private:
    int ColumnsFor(std::size_t count, float width) const;
    int PreferredColumns(std::size_t count) const;
    float Span(int cells, Axis axis) const;

    engine::Vector2 cellSize_{100, 100};
    engine::Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace toolkit
