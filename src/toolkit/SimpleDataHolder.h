/*
 * Keeps a list's items in a vector and passes each insert, removal and reset on to a scroll
 * adapter. The vector changes first and the adapter is told afterwards, so an adapter that asks
 * for the count or an item during that call already meets the new state. The one-item, start and
 * end forms all go through InsertItems or RemoveItems, which clamp their arguments. Writing
 * through the mutable operator[] reaches the vector alone.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "toolkit/ScrollAdapterBase.h"

namespace toolkit {

// A list's own copy of its items, kept in step with its adapter: every change
// goes to the list and to the adapter's count in one call.
template <typename T>
class SimpleDataHolder {
public:
    // The list has no scroll inertia, so the velocity is always "kept".
    explicit SimpleDataHolder(ScrollAdapterBase* adapter, bool keepVelocityOnCountChange = true)
        : adapter_(adapter) {
        (void)keepVelocityOnCountChange;
    }

    int Count() const { return static_cast<int>(items_.size()); }
    // A bad index throws std::out_of_range; a negative one turns into a huge unsigned number and
    // throws as well.
    const T& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
    T& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<T>& List() const { return items_; }

    void ResetItems(std::vector<T> items, bool freezeEndEdge = false) {
        items_ = std::move(items);
        if (adapter_ != nullptr)
            adapter_->ResetItems(Count(), freezeEndEdge);
    }
    void InsertItems(int index, std::vector<T> items, bool freezeEndEdge = false) {
        // With 5 items, index 9 becomes 5 and appends, while -2 becomes 0.
        index = std::clamp(index, 0, Count());
        const int count = static_cast<int>(items.size());
        items_.insert(items_.begin() + index, std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
        if (adapter_ != nullptr)
            adapter_->InsertItems(index, count, freezeEndEdge);
    }
    void InsertOne(int index, T item, bool freezeEndEdge = false) {
        std::vector<T> one;
        one.push_back(std::move(item));
        InsertItems(index, std::move(one), freezeEndEdge);
    }
    void InsertItemsAtStart(std::vector<T> items, bool freezeEndEdge = false) {
        InsertItems(0, std::move(items), freezeEndEdge);
    }
    void InsertItemsAtEnd(std::vector<T> items, bool freezeEndEdge = false) {
        InsertItems(Count(), std::move(items), freezeEndEdge);
    }
    void RemoveItems(int index, int count, bool freezeEndEdge = false) {
        index = std::clamp(index, 0, Count());
        // With 5 items, index 3 and count 10, count becomes 2, so the adapter hears only what was
        // really removed.
        count = std::clamp(count, 0, Count() - index);
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        if (adapter_ != nullptr)
            adapter_->RemoveItems(index, count, freezeEndEdge);
    }
    void RemoveOne(int index, bool freezeEndEdge = false) { RemoveItems(index, 1, freezeEndEdge); }

private:
    // Not owned; when null, only the vector is kept.
    ScrollAdapterBase* adapter_;
    std::vector<T> items_;
};

}  // namespace toolkit
