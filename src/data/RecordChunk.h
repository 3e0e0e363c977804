#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

// Storage for a run of records of one list read, taken in one heap block and
// handed out a record at a time: a large answer then costs one allocation per
// chunk instead of one per record, and freeing its records frees nothing
// until the last of a chunk goes. Each record keeps its chunk alive, so a
// record kept after its list is gone stays valid; it holds at most one
// chunk's memory.
class RecordChunk {
public:
    // A chunk for this many records, the first of which is the one reading
    // now. Its bytes are taken at the first allocation, which tells the size.
    explicit RecordChunk(std::size_t records) : records_(records) {}
    RecordChunk(const RecordChunk&) = delete;
    RecordChunk& operator=(const RecordChunk&) = delete;

    void* Allocate(std::size_t bytes, std::size_t alignment);
    // Memory from the chunk goes back with the chunk; anything the chunk had
    // no room for was taken from the heap and goes back there.
    void Deallocate(void* pointer, std::size_t alignment);

    void Retain() { users_.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    ~RecordChunk();
    bool Holds(const void* pointer) const;

    std::atomic<std::size_t> users_{1};
    std::size_t records_;
    unsigned char* bytes_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// The allocator of records read into a chunk (for std::allocate_shared).
// Every allocation holds its chunk, not every copy of the allocator: a record
// costs two counts, however often its shared_ptr copies the allocator.
template <typename T>
class RecordChunkAllocator {
public:
    using value_type = T;

    explicit RecordChunkAllocator(RecordChunk* chunk) : chunk_(chunk) {}
    template <typename U>
    RecordChunkAllocator(const RecordChunkAllocator<U>& other) : chunk_(other.chunk_) {}

    T* allocate(std::size_t n) {
        void* pointer = chunk_->Allocate(n * sizeof(T), alignof(T));
        chunk_->Retain();
        return static_cast<T*>(pointer);
    }
    void deallocate(T* pointer, std::size_t n) {
        static_cast<void>(n);
        chunk_->Deallocate(pointer, alignof(T));
        chunk_->Release();
    }

    template <typename U>
    bool operator==(const RecordChunkAllocator<U>& other) const {
        return chunk_ == other.chunk_;
    }

private:
    template <typename U>
    friend class RecordChunkAllocator;
    RecordChunk* chunk_;
};

// Makes the records of one list read, a chunk at a time.
class RecordChunkFeed {
public:
    // At most this many records share a chunk: a record kept long after its
    // list holds no more than that much memory.
    static constexpr std::size_t kRecordsPerChunk = 16;

    // For a list of this many records.
    explicit RecordChunkFeed(std::size_t records) : left_(records) {}
    RecordChunkFeed(const RecordChunkFeed&) = delete;
    RecordChunkFeed& operator=(const RecordChunkFeed&) = delete;
    ~RecordChunkFeed() {
        if (chunk_ != nullptr)
            chunk_->Release();
    }

    template <typename R>
    std::shared_ptr<R> Make() {
        if (leftInChunk_ == 0)
            NextChunk();
        --leftInChunk_;
        return std::allocate_shared<R>(RecordChunkAllocator<R>(chunk_));
    }

private:
    void NextChunk() {
        const std::size_t records = std::clamp<std::size_t>(left_, 1, kRecordsPerChunk);
        left_ -= std::min(left_, records);
        auto* next = new RecordChunk(records);
        if (chunk_ != nullptr)
            chunk_->Release();
        chunk_ = next;
        leftInChunk_ = records;
    }

    std::size_t left_;
    std::size_t leftInChunk_ = 0;
    RecordChunk* chunk_ = nullptr;
};
