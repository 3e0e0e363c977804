#include "device/RequestSlots.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace device {

namespace {
constexpr std::size_t kSlotsPerBlock = 64;

// Every block and stack made, by any thread: reachable for as long as the
// process runs (a thread's slots outlive it, in case one is still in use).
std::mutex blocksLock;
std::vector<void*>& Blocks() {
    static auto* blocks = new std::vector<void*>;
    return *blocks;
}
}  // namespace

RequestSlots::Stack::Stack(std::size_t size, std::size_t align)
    : slotSize_((size + align - 1) / align * align) {}

RequestSlots::Stack* RequestSlots::Stack::Make(std::size_t size, std::size_t align) {
    auto* stack = new Stack(size, align);
    std::lock_guard lock(blocksLock);
    Blocks().push_back(stack);
    return stack;
}

void RequestSlots::Stack::Grow() {
    auto* block = static_cast<unsigned char*>(::operator new(slotSize_ * kSlotsPerBlock));
    {
        std::lock_guard lock(blocksLock);
        Blocks().push_back(block);
    }
    // Pushed last first, so that takes walk the block upwards.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;)
        Give(block + i * slotSize_);
}

void RequestSlots::Stack::Widen() {
    const std::size_t capacity = capacity_ == 0 ? kSlotsPerBlock : capacity_ * 2;
    auto** slots = new void*[capacity];
    if (count_ > 0)
        std::memcpy(slots, slots_, count_ * sizeof(void*));
    delete[] slots_;
    slots_ = slots;
    capacity_ = capacity;
}

}  // namespace device
