/*
 * Hands out record memory from one block by moving an offset forward, and falls back to the heap
 * for what does not fit.
 */
#include "data/RecordChunk.h"

#include <functional>

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t RoundUp(std::size_t bytes) {
    // Rounds up to a multiple of kAlignment: with 16, 40 bytes become (40 + 15) / 16 * 16 = 48,
    // which keeps the next record aligned.
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace

RecordChunk::~RecordChunk() {
    if (bytes_ != nullptr)
        ::operator delete(bytes_, std::align_val_t(kAlignment));
}

bool RecordChunk::Holds(const void* pointer) const {
    // Compared as addresses: the pointer may lie in no chunk at all.
    const std::less<const void*> before;
    return bytes_ != nullptr && !before(pointer, bytes_) && before(pointer, bytes_ + capacity_);
}

void* RecordChunk::Allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes_ == nullptr && alignment <= kAlignment) {
        // The first request sets the size for all: three records of 40 bytes take 48 * 3 = 144
        // bytes.
        capacity_ = RoundUp(bytes) * records_;
        bytes_ = static_cast<unsigned char*>(::operator new(capacity_, std::align_val_t(kAlignment)));
    }
    const std::size_t taken = RoundUp(bytes);
    if (bytes_ != nullptr && alignment <= kAlignment && capacity_ - used_ >= taken) {
        void* pointer = bytes_ + used_;
        used_ += taken;
        return pointer;
    }
    return ::operator new(bytes, std::align_val_t(alignment));
}

void RecordChunk::Deallocate(void* pointer, std::size_t alignment) {
    // Chunk memory is left alone here, and its space is not handed out again; the destructor frees
    // the whole block.
    if (!Holds(pointer))
        ::operator delete(pointer, std::align_val_t(alignment));
}
