#pragma once

#include <cstddef>
#include <new>

namespace device {

// Storage for the small objects every request makes (the request, its shared
// message), kept for reuse by the thread that freed them. A frame that issues
// many requests takes its slots from a stack of addresses, in the order of
// their blocks, instead of walking the allocator's lists through memory that
// has long left the cache; a slot freed goes on top, to be reused first.
// Blocks are never given back: a slot taken on one thread may come back on
// another, and a thread's slots outlive it. Under AddressSanitizer every slot
// is the allocator's own, so that a use after free is still caught.
class RequestSlots {
public:
    // Slots of one size and alignment (at most that of std::max_align_t).
    template <std::size_t kSize, std::size_t kAlign>
    static void* Take();
    template <std::size_t kSize, std::size_t kAlign>
    static void Give(void* slot);

private:
    class Stack;
    template <std::size_t kSize, std::size_t kAlign>
    static Stack& Of();
};

class RequestSlots::Stack {
public:
    // Made once per thread and size, never destroyed: a slot may be given
    // back by a static's destructor at exit.
    static Stack* Make(std::size_t size, std::size_t align);
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // The slot the next take will return is fetched ahead for writing, so
    // that a frame making requests in a row does not wait for each one's
    // memory in turn.
    void* Take() {
        if (count_ == 0)
            Grow();
        void* slot = slots_[--count_];
        if (count_ > 0)
            FetchAhead(slots_[count_ - 1]);
        return slot;
    }
    void Give(void* slot) {
        if (count_ == capacity_)
            Widen();
        slots_[count_++] = slot;
    }

private:
    Stack(std::size_t size, std::size_t align);
    void FetchAhead(const void* slot) const {
        const auto* bytes = static_cast<const char*>(slot);
        for (std::size_t offset = 0; offset < slotSize_; offset += 64)
            __builtin_prefetch(bytes + offset, 1);
    }
    void Grow();
    void Widen();

    std::size_t slotSize_;
    void** slots_ = nullptr;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};

template <std::size_t kSize, std::size_t kAlign>
RequestSlots::Stack& RequestSlots::Of() {
    static_assert(kAlign <= alignof(std::max_align_t));
    thread_local Stack* stack = Stack::Make(kSize, kAlign);
    return *stack;
}

#if defined(__SANITIZE_ADDRESS__)
template <std::size_t kSize, std::size_t kAlign>
void* RequestSlots::Take() {
    return ::operator new(kSize);
}

template <std::size_t kSize, std::size_t kAlign>
void RequestSlots::Give(void* slot) {
    ::operator delete(slot);
}
#else
template <std::size_t kSize, std::size_t kAlign>
void* RequestSlots::Take() {
    return Of<kSize, kAlign>().Take();
}

template <std::size_t kSize, std::size_t kAlign>
void RequestSlots::Give(void* slot) {
    Of<kSize, kAlign>().Give(slot);
}
#endif

// An allocator of RequestSlots for std::allocate_shared: one object (with its
// control block) per slot.
template <typename T>
struct RequestSlotAllocator {
    using value_type = T;
    RequestSlotAllocator() = default;
    template <typename U>
    RequestSlotAllocator(const RequestSlotAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(RequestSlots::Take<sizeof(T), alignof(T)>());
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        RequestSlots::Give<sizeof(T), alignof(T)>(p);
    }
    template <typename U>
    bool operator==(const RequestSlotAllocator<U>&) const {
        return true;
    }
};

}  // namespace device
