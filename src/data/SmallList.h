/*
 * Keeps up to N elements in a buffer inside the object and moves to an aligned heap block once
 * more are needed. data_ points at whichever storage is in use, and capacity_ above N marks the
 * heap. Growing, assigning and destroying all go through Release, which returns the list to its
 * empty inline state.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// A list whose first N elements live inside it: lists that are nearly always
// that short (a game's penalties, a reward's currencies) cost no heap block.
// Longer lists move to the heap whole, as a vector's would.
template <typename T, std::size_t N>
class SmallList {
    // Doubling a capacity of zero would never make room, so N must be at least one.
    static_assert(N > 0);

public:
    SmallList() = default;
    SmallList(const SmallList& other) {
        reserve(other.size_);
        for (const T& item : other)
            emplace_back(item);
    }
    SmallList(SmallList&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        TakeFrom(other);
    }
    SmallList& operator=(const SmallList& other) {
        if (this != &other) {
            // The copy is finished before this list is touched, so an element copy that throws
            // leaves the old contents in place.
            SmallList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~SmallList() { Release(); }

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void reserve(std::size_t capacity) {
        if (capacity > capacity_)
            Grow(capacity);
    }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        // With N = 4 the fifth element finds size_ and capacity_ both 4, and the list moves to a
        // heap block of 8.
        if (size_ == capacity_)
            Grow(capacity_ * 2);
        T* item = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
        // Counted after construction, so a constructor that throws leaves the size right.
        ++size_;
        return *item;
    }
    void clear() {
        std::destroy(begin(), end());
        size_ = 0;
    }

    bool operator==(const SmallList& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(inline_)); }
    // Holds because Grow is called only with more than the current capacity, which is never below
    // N.
    bool OnHeap() const { return capacity_ > N; }

    void Grow(std::size_t capacity) {
        T* larger = static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t(alignof(T))));
        std::size_t moved = 0;
        try {
            // Elements whose move may throw are copied if they can be, so a failure here leaves
            // the old ones intact.
            for (; moved < size_; ++moved)
                ::new (static_cast<void*>(larger + moved)) T(std::move_if_noexcept(data_[moved]));
        } catch (...) {
            std::destroy(larger, larger + moved);
            ::operator delete(larger, std::align_val_t(alignof(T)));
            throw;
        }
        // Release resets size_ to zero, so the count is saved first.
        const std::size_t size = size_;
        Release();
        data_ = larger;
        size_ = size;
        capacity_ = capacity;
    }

    // Destroys the elements and hands back any heap block; the list is then
    // empty, on its own storage.
    void Release() {
        clear();
        if (OnHeap())
            ::operator delete(data_, std::align_val_t(alignof(T)));
        data_ = Inline();
        capacity_ = N;
    }

    // Expects this list to be empty and on its own storage. A heap block changes hands without
    // touching its elements; inline elements have to be moved one by one.
    void TakeFrom(SmallList& other) {
        if (other.OnHeap()) {
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = other.Inline();
            other.size_ = 0;
            other.capacity_ = N;
            return;
        }
        for (T& item : other)
            emplace_back(std::move(item));
        other.clear();
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    // These initial values give each constructor an empty inline list to start from.
    T* data_ = Inline();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};
