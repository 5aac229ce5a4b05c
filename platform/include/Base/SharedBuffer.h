#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// A byte buffer whose copies share the bytes until one of them is changed (copy on write): every
// writable access or change of a shared buffer first gives it bytes of its own, so a copy always
// keeps the bytes it was made with. Copies may live on different threads.
//
// A pointer obtained from buf() is valid until the next change of the buffer; writing through it
// after the buffer was copied also changes the copy.
class BASE_API SharedBuffer {
public:
    SharedBuffer() noexcept : block_(nullptr) {}
    SharedBuffer(const std::string& bytes);
    SharedBuffer(const void* data, size_t size);
    SharedBuffer(const SharedBuffer& other) noexcept : block_(other.block_) {
        if (block_ != nullptr) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedBuffer(SharedBuffer&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    SharedBuffer& operator=(const SharedBuffer& other) noexcept;
    SharedBuffer& operator=(SharedBuffer&& other) noexcept;
    ~SharedBuffer() { release(); }

    // Writable bytes (the buffer first takes bytes of its own when they are shared).
    char* buf();
    // The bytes; nullptr while nothing was ever allocated.
    const char* buf() const { return block_ != nullptr ? data(block_) : nullptr; }
    size_t size() const { return block_ != nullptr ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return block_ != nullptr ? block_->capacity : 0; }
    void clear();
    std::string toStdString() const { return block_ != nullptr ? std::string(data(block_), block_->size) : std::string(); }

    // Size, capacity and append; the tag and line name the caller for memory diagnostics.
    // Bytes added by __resize are not initialised.
    void __resize(size_t n, const char* tag, int line);
    void __reserve(size_t n, const char* tag, int line);
    void __push_back(const void* data, size_t n, const char* tag, int line);

    bool operator==(const SharedBuffer& other) const;
    bool operator!=(const SharedBuffer& other) const { return !(*this == other); }

private:
    // Header of one allocation; the bytes follow it.
    struct Block {
        std::atomic<size_t> refs;
        size_t size;
        size_t capacity;
    };
    static char* data(Block* b) { return reinterpret_cast<char*>(b + 1); }
    static const char* data(const Block* b) { return reinterpret_cast<const char*>(b + 1); }
    static Block* allocate(size_t capacity);

    bool unique() const { return block_->refs.load(std::memory_order_acquire) == 1; }
    // Gives the buffer bytes of its own with room for at least `capacity` bytes.
    void own(size_t capacity);
    void release() noexcept {
        if (block_ != nullptr && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) freeBlock(block_);
        block_ = nullptr;
    }
    static void freeBlock(Block* b) noexcept;

    Block* block_;
};

}  // namespace Base
}  // namespace Public
